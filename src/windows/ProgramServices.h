#pragma once

#include "core/FileWatch.h"
#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "editor/CogFinder.h"
#include "editor/CogRecovery.h"
#include "services/AltChords.h"
#include "services/Status.h"
#include "windows/Forms.h"
#include "windows/MainWindows.h"

#include <QString>
#include <QStringList>

class ProcessLauncher;
class Prompter;

// How long the program waits before it acts by itself; tests shorten the waits.
struct Timing {
    // Crash recovery: the quiet time after typing, and the longest an unsaved change waits.
    int recoveryPauseMs = CogRecovery::PauseMs;
    int recoveryLongestWaitMs = CogRecovery::LongestWaitMs;
    // How long the notifications about a cog's file must settle before it is looked at.
    int diskSettleMs = FileWatch::SettleMs;
};

// What the windows of the running program share: the settings store, the dialog and process
// seams, the status road, crash recovery, find with its last search, the running main windows and
// the tool windows, and the command line the program was started with.
class ProgramServices {
public:
    ProgramServices(Prompter& prompter, ProcessLauncher& launcher, const Timing& timing = {});
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    SettingsStore& settings() { return settings_; }
    Preferences& preferences() { return preferences_; }
    Prompter& prompter() { return prompter_; }
    ProcessLauncher& launcher() { return launcher_; }
    Status& status() { return status_; }
    Forms& forms() { return forms_; }
    MainWindows& mainWindows() { return mainWindows_; }
    CogRecovery& recovery() { return recovery_; }
    // Find in a cog, with the last search for Find Next and Find Previous.
    CogFinder& finder() { return finder_; }
    const ToolContext& toolContext() const { return toolContext_; }
    const Timing& timing() const { return timing_; }

    // The cog the command line names (the first, when it names several).
    QString GetCommand() const { return commandLines_.value(0); }
    // Every cog the command line names.
    QStringList GetCommands() const { return commandLines_; }

    // The path of the program's own executable, to start new instances.
    static QString ownExecutable();

protected:
    void setCommandLines(const QStringList& commandLines) { commandLines_ = commandLines; }

private:
    const Timing timing_;
    QStringList commandLines_;
    SettingsStore settings_;
    Preferences preferences_{settings_};
    Prompter& prompter_;
    ProcessLauncher& launcher_;
    // Made before the windows they serve and gone after them; the forms_ reference is only kept.
    MainWindows mainWindows_{preferences_, forms_};
    Status status_{preferences_, prompter_, mainWindows_};
    ToolContext toolContext_{settings_, preferences_, status_, prompter_, mainWindows_};
    Forms forms_{toolContext_};
    CogFinder finder_{status_, prompter_};
    CogRecovery recovery_;
    // Keeps Alt chords that no menu or button takes from typing into any text box of the program.
    AltChordGuard altChords_;
};
