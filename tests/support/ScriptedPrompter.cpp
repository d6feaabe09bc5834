/*
 * Each dialog first appends an Asked record of its kind and the arguments that kind takes, then
 * takes the next answer from that kind's own queue. An empty queue adds the prompt, or the
 * dialog's name when it has no prompt, to unexpected. It then answers as a cancel would:
 * Answer::Cancel, std::nullopt or an empty string. Answers keep their order only within one kind,
 * while asked keeps the order of all dialogs, which kinds and titles read back.
 */
#include "ScriptedPrompter.h"

Prompter::Answer ScriptedPrompter::ask(
    QWidget*, const QString& prompt, const QString& title, Buttons buttons, Icon icon)
{
    // Only ask records its buttons and icon; every other kind keeps Asked's defaults, Ok and
    // Warning.
    asked.append({QStringLiteral("ask"), prompt, title, {}, {}, {}, buttons, icon});
    if (answers.isEmpty()) {
        unexpected.append(prompt);
        return Answer::Cancel;
    }
    return answers.dequeue();
}

std::optional<QString> ScriptedPrompter::inputText(
    QWidget*, const QString& prompt, const QString& title, const QString& proposal)
{
    asked.append({QStringLiteral("input"), prompt, title, {}, proposal, {}});
    if (inputs.isEmpty()) {
        unexpected.append(prompt);
        return std::nullopt;
    }
    return inputs.dequeue();
}

QString ScriptedPrompter::openFileName(QWidget*, const QString& title, const QString& filter, const QString& folder)
{
    // The open dialog has no prompt, so only its title, filter and starting folder are kept.
    asked.append({QStringLiteral("open"), {}, title, filter, {}, folder});
    if (openFiles.isEmpty()) {
        unexpected.append(QStringLiteral("open dialog"));
        return QString();
    }
    return openFiles.dequeue();
}

QString ScriptedPrompter::saveFileName(QWidget*, const QString& filter, const QString& proposal, const QString& folder)
{
    // The save dialog takes no title, so titles() gives an empty string in its place.
    asked.append({QStringLiteral("save"), {}, {}, filter, proposal, folder});
    if (saveFiles.isEmpty()) {
        unexpected.append(QStringLiteral("save dialog"));
        return QString();
    }
    return saveFiles.dequeue();
}

QString ScriptedPrompter::chooseFolder(QWidget*, const QString& title, const QString& folder)
{
    asked.append({QStringLiteral("folder"), {}, title, {}, {}, folder});
    if (folders.isEmpty()) {
        unexpected.append(QStringLiteral("folder dialog"));
        return QString();
    }
    return folders.dequeue();
}

std::optional<QColor> ScriptedPrompter::chooseColor(QWidget*, const QColor&)
{
    // Neither the parent nor the initial colour is recorded, only that the dialog was shown.
    asked.append({QStringLiteral("colour"), {}, {}, {}, {}, {}});
    if (colours.isEmpty()) {
        unexpected.append(QStringLiteral("colour dialog"));
        return std::nullopt;
    }
    return colours.dequeue();
}

std::optional<QFont> ScriptedPrompter::chooseFont(QWidget*, const QFont&)
{
    asked.append({QStringLiteral("font"), {}, {}, {}, {}, {}});
    if (fonts.isEmpty()) {
        unexpected.append(QStringLiteral("font dialog"));
        return std::nullopt;
    }
    return fonts.dequeue();
}

QStringList ScriptedPrompter::titles() const
{
    QStringList result;
    for (const Asked& question : asked)
        result.append(question.title);
    return result;
}

QStringList ScriptedPrompter::kinds() const
{
    QStringList result;
    for (const Asked& question : asked)
        result.append(question.kind);
    return result;
}
