#pragma once

#include "services/Prompter.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Answers every dialog from a script and records what was asked. A dialog with no scripted
// answer left is recorded as unexpected and answered with Cancel (or nothing).
class ScriptedPrompter : public Prompter {
public:
    struct Asked {
        QString kind;     // "ask", "input", "open", "save", "folder", "colour", "font"
        QString prompt;   // the prompt of a question or input box
        QString title;    // its title, or the open dialog's title
        QString filter;   // a file dialog's filter
        QString proposal; // the proposed file name or input text
        QString folder;   // the folder a file or folder dialog starts in
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::Warning;
    };

    Answer ask(QWidget* parent, const QString& prompt, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> inputText(
        QWidget* parent, const QString& prompt, const QString& title, const QString& proposal) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override;
    QString saveFileName(
        QWidget* parent, const QString& filter, const QString& proposal, const QString& folder) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;

    QQueue<Answer> answers;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> openFiles; // "" cancels
    QQueue<QString> saveFiles; // "" cancels
    QQueue<QString> folders;   // "" cancels
    QQueue<std::optional<QColor>> colours;
    QQueue<std::optional<QFont>> fonts;

    QList<Asked> asked;
    QStringList unexpected;

    // The kinds of dialog shown, in order.
    QStringList kinds() const;
    // Their titles, in order.
    QStringList titles() const;
};
