#include "app/RecoveryOffer.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "windows/MainWindow.h"
#include "windows/ProgramServices.h"

#include <cstdio>

namespace {

using LeftBehind = RecoveryFolder::LeftBehind;

QString nameOf(const LeftBehind& left)
{
    return left.record.path.isEmpty() ? Texts::RecoveredUntitled : left.record.path;
}

Prompter::Answer ask(ProgramServices& program, MainWindow& window, const QList<LeftBehind>& cogs)
{
    QStringList names;
    for (const LeftBehind& left : cogs)
        names.append(nameOf(left));
    return program.prompter().ask(&window, Texts::recoveryPrompt(names), Texts::RecoveryTitle,
        Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
}

void restore(ProgramServices& program, MainWindow& window, const LeftBehind& left)
{
    CogDocument* document = window.openRecovered(left.record);
    // The dead instance's file goes only once the text is safe in this instance's own.
    if (document && program.recovery().writeNow(*document))
        RecoveryFolder::discard(left);
}

void offerAll(ProgramServices& program, MainWindow& window, const QList<LeftBehind>& cogs)
{
    Status& status = program.status();
    switch (ask(program, window, cogs)) {
    case Prompter::Answer::Yes:
        for (const LeftBehind& left : cogs)
            restore(program, window, left);
        status.ShowStatus(Texts::recoveryRestored(int(cogs.size())));
        break;
    case Prompter::Answer::No:
        for (const LeftBehind& left : cogs)
            RecoveryFolder::discard(left);
        status.ShowStatus(Texts::recoveryDiscarded(int(cogs.size())));
        break;
    default: status.ShowStatus(Texts::recoveryKept(int(cogs.size()), program.recovery().folder().path())); break;
    }
}

// true when cogs are left for a new instance to offer.
bool offerOneAtATime(ProgramServices& program, MainWindow& window, const QList<LeftBehind>& cogs)
{
    Status& status = program.status();
    const CogDocument* held = window.activeDocument();
    if (held && (held->HasOriginal() || held->Modified())) {
        status.ShowStatus(Texts::recoveryKeptForEmptyStart(int(cogs.size())));
        return false;
    }
    for (qsizetype i = 0; i < cogs.size(); ++i) {
        const int after = int(cogs.size() - i - 1);
        switch (ask(program, window, {cogs.at(i)})) {
        case Prompter::Answer::Yes:
            restore(program, window, cogs.at(i));
            status.ShowStatus(Texts::recoveryRestored(1));
            return after > 0;
        case Prompter::Answer::No:
            RecoveryFolder::discard(cogs.at(i));
            status.ShowStatus(Texts::recoveryDiscarded(1));
            break;
        default: status.ShowStatus(Texts::recoveryKept(after + 1, program.recovery().folder().path())); return false;
        }
    }
    return false;
}

}

namespace RecoveryOffer {

void offer(ProgramServices& program, MainWindow& window)
{
    CogRecovery& recovery = program.recovery();
    if (!recovery.isOn()) {
        const QString message = Texts::recoveryOff(recovery.folder().problem());
        std::fprintf(stderr, "mirlet: %s\n", qPrintable(message));
        program.status().ShowStatus(message);
        return;
    }
    const QList<LeftBehind> cogs = recovery.folder().claimLeftBehind();
    bool startAnother = false;
    if (!cogs.isEmpty()) {
        if (window.holdsOneCog())
            startAnother = offerOneAtATime(program, window, cogs);
        else
            offerAll(program, window, cogs);
    }
    recovery.folder().releaseClaims();
    if (startAnother && !program.launcher().start(ProgramServices::ownExecutable(), {}, QString()))
        program.status().ShowError(Texts::ErrLoadingNewInstance);
}

}
