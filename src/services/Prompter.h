#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

// Every modal question, message, input box and file, colour or font dialog of the program goes
// through a Prompter, so that tests answer from a script instead of a person.
class Prompter {
public:
    // YesNoDefaultNo: for a question whose Yes loses something, No is the button Enter presses.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoDefaultNo, YesNoCancel };
    enum class Icon { Warning, Critical };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;

    virtual Answer ask(QWidget* parent, const QString& prompt, const QString& title, Buttons buttons, Icon icon) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<QString> inputText(
        QWidget* parent, const QString& prompt, const QString& title, const QString& proposal) = 0;
    // Filters are written "description|pattern|description|pattern"; the first is preselected.
    // The chosen path, or "" when cancelled. The dialog starts in `folder` (the proposal's own
    // folder when it has one); an empty folder leaves the choice to the toolkit.
    virtual QString openFileName(
        QWidget* parent, const QString& title, const QString& filter, const QString& folder) = 0;
    virtual QString saveFileName(
        QWidget* parent, const QString& filter, const QString& proposal, const QString& folder) = 0;
    // The chosen folder, or "" when cancelled; the dialog starts in `folder`.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
};

// The real dialogs of the toolkit.
class DialogPrompter : public Prompter {
public:
    Answer ask(QWidget* parent, const QString& prompt, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> inputText(
        QWidget* parent, const QString& prompt, const QString& title, const QString& proposal) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override;
    QString saveFileName(
        QWidget* parent, const QString& filter, const QString& proposal, const QString& folder) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
};

// "Cog files (*.cog)|*.cog|All (*.*)|*.*" as the toolkit writes it: "Cog files (*.cog);;All (*.*)".
QString toolkitFilter(const QString& barFilter);
