#include "services/Status.h"

#include "core/Preferences.h"
#include "core/Texts.h"
#include "services/Prompter.h"

void Status::ShowStatus(const QString& message)
{
    display_.showInStatusBar(message);
    display_.keepInHistory(message);
}

QString Status::errorText(const QString& detail) const
{
    const bool profane = preferences_.get(Pref::ErrorContent) == Preferences::ErrorContent::Profane;
    return (profane ? Texts::ProfanePrefix : Texts::FamilyPrefix) + detail;
}

void Status::ShowError(const QString& detail)
{
    const Preferences::ErrorStyle style = preferences_.get(Pref::ErrorStyle);
    // With no style chosen yet (every fresh store), an error still reaches the user: a failure
    // that shows nowhere would look like success.
    if (style == Preferences::ErrorStyle::Unset) {
        ShowStatus(errorText(detail));
    } else if (style == Preferences::ErrorStyle::StatusBar) {
        display_.showInStatusBar(errorText(detail));
    } else if (style == Preferences::ErrorStyle::MessageBox) {
        prompter_.ask(display_.messageOwner(), errorText(detail), Texts::ErrorTitle, Prompter::Buttons::Ok,
            Prompter::Icon::Critical);
    }
}
