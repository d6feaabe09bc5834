#include "services/Status.h"

#include "app/Program.h"
#include "services/Prompter.h"
#include "core/Preferences.h"
#include "core/Texts.h"
#include "windows/Forms.h"
#include "windows/MainWindow.h"
#include "toolwindows/frmHistory.h"

void Status::ShowStatus(const QString& message)
{
    MainWindow* target = program_.forms().statusTarget();
    if (target)
        target->setStatusText(message);
    program_.forms().history(target)->append(message);
}

QString Status::errorText(const QString& detail) const
{
    const bool profane = program_.preferences().errorContent() == Preferences::ErrorContent::Profane;
    return (profane ? Texts::ProfanePrefix : Texts::FamilyPrefix) + detail;
}

void Status::ShowError(const QString& detail)
{
    const Preferences::ErrorStyle style = program_.preferences().errorStyle();
    // With no style chosen yet (every fresh store), an error still reaches the user: a failure
    // that shows nowhere would look like success.
    if (style == Preferences::ErrorStyle::Unset) {
        ShowStatus(errorText(detail));
    } else if (style == Preferences::ErrorStyle::StatusBar) {
        if (MainWindow* target = program_.forms().statusTarget())
            target->setStatusText(errorText(detail));
    } else if (style == Preferences::ErrorStyle::MessageBox) {
        program_.prompter().ask(program_.forms().statusTarget(), errorText(detail), Texts::ErrorTitle,
                                Prompter::Buttons::Ok, Prompter::Icon::Critical);
    }
}
