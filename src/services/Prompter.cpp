/*
 * Shows the toolkit's own dialogs for each Prompter question and rewrites bar-separated filters
 * into the toolkit's form. Each dialog method first makes a FocusReturn, which records the active
 * window and its focused field and, when the method returns, raises that window and gives the
 * field the keyboard again. A cancelled dialog comes back as Answer::Cancel, an empty optional or
 * an empty path.
 */
#include "services/Prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

QString toolkitFilter(const QString& barFilter)
{
    const QStringList parts = barFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        const QString pattern = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows its pattern in parentheses is kept as it is, so "Cog
        // files (*.cog)|*.cog" does not become "Cog files (*.cog) (*.cog)".
        if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
            entries.append(description);
        else
            entries.append(description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    // An empty or one-part filter has no pairs and gives an empty string.
    return entries.join(QStringLiteral(";;"));
}

namespace {

// The window the user was working in, and the field in it, get the keyboard back when a dialog
// closes. Left to itself the window manager gives it to the dialog's parent, often the main
// window, where the next keys would edit a cog the user was not typing in.
class FocusReturn {
public:
    // Captured before the dialog opens, while the user's window is still the active one.
    FocusReturn()
        : window_(QApplication::activeWindow())
        , field_(window_ ? window_->focusWidget() : nullptr)
    {
    }
    ~FocusReturn()
    {
        // QPointer turns a window or field deleted while the dialog was open into null, so nothing
        // dead is touched.
        if (!window_ || !window_->isVisible())
            return;
        window_->raise();
        window_->activateWindow();
        // A field hidden or disabled meanwhile is left without focus; the window is still raised.
        if (field_ && field_->isVisible() && field_->isEnabled())
            field_->setFocus(Qt::ActiveWindowFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> field_;
};

}

Prompter::Answer DialogPrompter::ask(
    QWidget* parent, const QString& prompt, const QString& title, Buttons buttons, Icon icon)
{
    // Any icon other than Warning shows as Critical; the box starts with no buttons and the switch
    // adds those asked for.
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::Critical, title, prompt,
        QMessageBox::NoButton, parent);
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    case Buttons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    }
    // Made after the box is built but before exec shows it, so the recorded window is the
    // caller's; its destructor runs on return, after the box closed.
    const FocusReturn focusReturn;
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any result other than Ok, Yes or No, Cancel included, is reported as Cancel.
    default: return Answer::Cancel;
    }
}

std::optional<QString> DialogPrompter::inputText(
    QWidget* parent, const QString& prompt, const QString& title, const QString& proposal)
{
    const FocusReturn focusReturn;
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, proposal, &ok);
    // Only ok tells an accepted empty text apart from a cancel.
    if (!ok)
        return std::nullopt;
    return text;
}

QString DialogPrompter::openFileName(
    QWidget* parent, const QString& title, const QString& filter, const QString& folder)
{
    const FocusReturn focusReturn;
    return QFileDialog::getOpenFileName(parent, title, folder, toolkitFilter(filter));
}

QString DialogPrompter::saveFileName(
    QWidget* parent, const QString& filter, const QString& proposal, const QString& folder)
{
    // A relative proposal goes under the folder: "a.cog" with folder "/cogs" starts at
    // "/cogs/a.cog". An absolute proposal, or no folder, is used as given; an empty proposal
    // starts in the folder.
    const QString start = proposal.isEmpty() || QFileInfo(proposal).isAbsolute() || folder.isEmpty()
        ? (proposal.isEmpty() ? folder : proposal)
        : QDir(folder).filePath(proposal);
    const FocusReturn focusReturn;
    // The program asks "Overwrite cog?" itself when Caution is on.
    return QFileDialog::getSaveFileName(
        parent, QString(), start, toolkitFilter(filter), nullptr, QFileDialog::DontConfirmOverwrite);
}

QString DialogPrompter::chooseFolder(QWidget* parent, const QString& title, const QString& folder)
{
    const FocusReturn focusReturn;
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

std::optional<QColor> DialogPrompter::chooseColor(QWidget* parent, const QColor& initial)
{
    const FocusReturn focusReturn;
    const QColor colour = QColorDialog::getColor(initial, parent);
    // The colour dialog gives an invalid colour when cancelled.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QFont> DialogPrompter::chooseFont(QWidget* parent, const QFont& initial)
{
    const FocusReturn focusReturn;
    bool ok = false;
    // Only ok tells acceptance apart from cancel, since a font comes back either way.
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}
