#include "app/RecoveryOffer.h"

#include "core/DiskCopy.h"
#include "core/FileIdentity.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "services/WindowPlacement.h"
#include "windows/MainWindow.h"
#include "windows/ProgramServices.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using LeftBehind = RecoveryFolder::LeftBehind;

// The texts that dead instances left of one file, newest first; a never-saved cog is one alone.
using Versions = QList<LeftBehind>;

QList<Versions> byFile(const QList<LeftBehind>& cogs)
{
    QList<Versions> groups;
    for (const LeftBehind& left : cogs) {
        const QString& file = left.record.path;
        auto group = file.isEmpty() ? groups.end()
                                    : std::find_if(groups.begin(), groups.end(), [&file](const Versions& versions) {
                                          const QString& other = versions.first().record.path;
                                          return !other.isEmpty() && FileIdentity::same(other, file);
                                      });
        if (group != groups.end())
            group->prepend(left);
        else
            groups.append({left});
    }
    return groups;
}

QString nameOf(const Versions& versions)
{
    const RecoveryRecord& newest = versions.first().record;
    if (newest.path.isEmpty())
        return Texts::RecoveredUntitled;
    if (versions.size() == 1)
        return newest.path;
    QStringList times;
    for (const LeftBehind& left : versions)
        times.append(QLocale().toString(left.record.written, QLocale::ShortFormat));
    return Texts::recoveryVersions(newest.path, times);
}

Prompter::Answer ask(ProgramServices& program, MainWindow& window, const QList<Versions>& cogs)
{
    QStringList names;
    for (const Versions& versions : cogs)
        names.append(nameOf(versions));
    return program.prompter().ask(&window, Texts::recoveryPrompt(names), Texts::RecoveryTitle,
        Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
}

void restoreAs(ProgramServices& program, MainWindow& window, const LeftBehind& left, const RecoveryRecord& record)
{
    CogDocument* document = window.openRecovered(record);
    // The dead instance's files go only once the text is safe in this instance's own.
    if (document && program.recovery().writeNow(*document))
        RecoveryFolder::discard(left);
}

void restoreAsNewCog(ProgramServices& program, MainWindow& window, const LeftBehind& left)
{
    RecoveryRecord record = left.record;
    record.path.clear();
    record.base.reset();
    restoreAs(program, window, left, record);
}

std::optional<Texts::BaseChange> changeSince(const RecoveryRecord& record)
{
    // A record that does not say its base counts as based on no file.
    switch (DiskCopy::since(record.path, record.base.value_or(DiskCopy::Version{}))) {
    case DiskCopy::Since::Same: return std::nullopt;
    case DiskCopy::Since::Changed: return Texts::BaseChange::Changed;
    case DiskCopy::Since::Gone: return Texts::BaseChange::Gone;
    case DiskCopy::Since::Unreadable: return Texts::BaseChange::Unreadable;
    }
    return Texts::BaseChange::Changed;
}

// Restores a text to its file, unless the file is no longer the version the text started from:
// then the user chooses. false when the user keeps the text for a later start.
bool restore(ProgramServices& program, MainWindow& window, const LeftBehind& left)
{
    const RecoveryRecord& record = left.record;
    const auto change = record.path.isEmpty() ? std::nullopt : changeSince(record);
    if (!change) {
        restoreAs(program, window, left, record);
        return true;
    }
    switch (program.prompter().ask(&window, Texts::recoveryBasePrompt(record.path, *change), Texts::RecoveryBaseTitle,
        Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning)) {
    case Prompter::Answer::Yes:
        // The frame shows the file as it is now beside the text; the Classic window holds one cog.
        if (*change == Texts::BaseChange::Changed && !window.holdsOneCog()) {
            QString file = record.path;
            window.OpenFile(file);
        }
        restoreAsNewCog(program, window, left);
        return true;
    case Prompter::Answer::No: restoreAs(program, window, left, record); return true;
    default: return false;
    }
}

void offerAll(ProgramServices& program, MainWindow& window, const QList<Versions>& cogs)
{
    Status& status = program.status();
    switch (ask(program, window, cogs)) {
    case Prompter::Answer::Yes: {
        int restored = 0;
        int kept = 0;
        for (const Versions& versions : cogs) {
            if (!restore(program, window, versions.first())) {
                kept += int(versions.size());
                continue;
            }
            ++restored;
            for (qsizetype older = 1; older < versions.size(); ++older, ++restored)
                restoreAsNewCog(program, window, versions.at(older));
        }
        status.ShowStatus(kept == 0 ? Texts::recoveryRestored(restored)
                                    : Texts::recoveryKept(kept, program.recovery().folder().path()));
        break;
    }
    case Prompter::Answer::No: {
        int discarded = 0;
        for (const Versions& versions : cogs) {
            for (const LeftBehind& left : versions)
                RecoveryFolder::discard(left);
            discarded += int(versions.size());
        }
        status.ShowStatus(Texts::recoveryDiscarded(discarded));
        break;
    }
    default: {
        int kept = 0;
        for (const Versions& versions : cogs)
            kept += int(versions.size());
        status.ShowStatus(Texts::recoveryKept(kept, program.recovery().folder().path()));
        break;
    }
    }
}

// Offers the old version of each file whose save in place was interrupted, one file at a time. In
// a window that holds one cog, the first version opened fills it and the rest are not asked
// about. true when the window was filled so.
bool offerInterruptedSaves(ProgramServices& program, MainWindow& window, const QList<LeftBehind>& saves)
{
    int left = int(saves.size());
    for (const LeftBehind& save : saves) {
        switch (program.prompter().ask(&window, Texts::interruptedSavePrompt(save.record.path),
            Texts::InterruptedSaveTitle, Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning)) {
        case Prompter::Answer::Yes:
            restoreAsNewCog(program, window, save);
            if (window.holdsOneCog())
                return true;
            --left;
            break;
        case Prompter::Answer::No:
            RecoveryFolder::discard(save);
            --left;
            break;
        default:
            program.status().ShowStatus(Texts::interruptedSavesKept(left, program.recovery().folder().path()));
            return false;
        }
    }
    return false;
}

// true when cogs are left for a new instance to offer.
bool offerOneAtATime(ProgramServices& program, MainWindow& window, const QList<Versions>& cogs)
{
    Status& status = program.status();
    const CogDocument* held = window.activeDocument();
    int left = 0;
    for (const Versions& versions : cogs)
        left += int(versions.size());
    if (held && (held->HasOriginal() || held->Modified())) {
        status.ShowStatus(Texts::recoveryKeptForEmptyStart(left));
        return false;
    }
    for (const Versions& versions : cogs) {
        switch (ask(program, window, {versions})) {
        case Prompter::Answer::Yes:
            if (!restore(program, window, versions.first())) {
                status.ShowStatus(Texts::recoveryKept(left, program.recovery().folder().path()));
                return false;
            }
            // The older versions of the file stay for the next instance to offer.
            status.ShowStatus(Texts::recoveryRestored(1));
            return left > 1;
        case Prompter::Answer::No:
            for (const LeftBehind& version : versions)
                RecoveryFolder::discard(version);
            left -= int(versions.size());
            status.ShowStatus(Texts::recoveryDiscarded(int(versions.size())));
            break;
        default: status.ShowStatus(Texts::recoveryKept(left, program.recovery().folder().path())); return false;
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
    const QList<Versions> cogs = byFile(recovery.folder().claimLeftBehind());
    if (const QStringList aside = recovery.folder().setAside(); !aside.isEmpty()) {
        std::fprintf(stderr, "mirlet: %s\n", qPrintable(Texts::recoverySetAside(aside)));
        program.status().ShowStatus(Texts::recoverySetAside(aside));
    }
    const QList<LeftBehind> interrupted = recovery.folder().interruptedSaves();
    // The questions are centred over the window: it must have its place on the screen first.
    if (!interrupted.isEmpty() || !cogs.isEmpty())
        WindowPlacement::waitUntilPlaced(window);
    bool startAnother = false;
    const CogDocument* held = window.activeDocument();
    if (!interrupted.isEmpty() && window.holdsOneCog() && held && (held->HasOriginal() || held->Modified())) {
        program.status().ShowStatus(Texts::interruptedSavesKeptForEmptyStart(int(interrupted.size())));
    } else if (!interrupted.isEmpty() && offerInterruptedSaves(program, window, interrupted)) {
        // The Classic window took an old version: a new instance offers what is left.
        recovery.folder().releaseClaims();
        if ((interrupted.size() > 1 || !cogs.isEmpty())
            && !program.launcher().start(ProgramServices::ownExecutable(), {}, QString()))
            program.status().ShowError(Texts::ErrLoadingNewInstance);
        return;
    }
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
