#include "services/Status.h"

#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "services/Prompter.h"

void Status::ShowStatus(const QString& message)
{
    display_.showInStatusBar(message);
    display_.keepInHistory(message);
}

QString Status::errorText(const QString& detail) const
{
    const bool profane = settings_.GetMisc(Key::ErrorContent) == QLatin1String("Profane");
    return (profane ? Texts::ProfanePrefix : Texts::FamilyPrefix) + detail;
}

void Status::ShowError(const QString& detail)
{
    const QString style = settings_.GetMisc(Key::ErrorStyle);
    // With no style chosen yet (every fresh store), an error still reaches the user: a failure
    // that shows nowhere would look like success.
    if (style.isEmpty()) {
        ShowStatus(errorText(detail));
    } else if (style == QLatin1String("StatusBar")) {
        display_.showInStatusBar(errorText(detail));
    } else if (style == QLatin1String("MessageBox")) {
        prompter_.ask(display_.messageOwner(), errorText(detail), Texts::ErrorTitle, Prompter::Buttons::Ok,
                      Prompter::Icon::Critical);
    }
}
