#pragma once

#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "TestActions.h"
#include "TestEnvironment.h"

#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "windows/ProgramServices.h"
#include "windows/mdiMain.h"

// The Message History's lines.
QStringList historyOf(ProgramServices& program);

// Stores ViewStyle as `style` and shows the main window it names, made on the program's services as
// the program makes it at its start, recovery on: the Classic window for "Classic", else the frame.
MainWindow* startMainWindow(ProgramServices& program, const QString& style);

// What a test of the program's windows has: fresh settings, scripted dialogs and recorded program
// starts, with the program's services (ProgramServices) or the whole program (Program) made on
// them. The waits before the program acts by itself (crash recovery, changes on disk) are as the
// program has them unless the test shortens them.
template <class Services>
struct ProgramFixture {
    explicit ProgramFixture(const Timing& timing = {})
        : program(prompter, launcher, timing)
    {
    }

    TestEnvironment environment;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    Services program;

    SettingsStore& settings() { return program.settings(); }
    void set(const QString& key, const QString& value) { program.settings().SaveMiscNow(key, value); }
    // Errors go to the status bar, where tests read them; a fresh store shows them nowhere.
    void showErrorsInStatusBar() { set(Pref::ErrorStyle.key, QStringLiteral("StatusBar")); }
    QStringList history() { return historyOf(program); }
};

// A test of the main windows: the window a view style names, made on the program's services as
// the program makes it at its start, recovery on; what comes before and after the window at a
// start (the start choice, the hand-off, the recovery offer) is the whole program's, tested
// through TestProgram.
struct WindowTest : ProgramFixture<ProgramServices> {
    using ProgramFixture::ProgramFixture;

    // Shows the Classic window for "Classic", else the frame, with ViewStyle stored as `style`.
    MainWindow* start(const QString& style) { return startMainWindow(program, style); }
    mdiMain* startFrame() { return qobject_cast<mdiMain*>(start(QStringLiteral("MDI"))); }
};

// Opens the file in the window as Open does, without the dialog; the window's active cog then, or
// nullptr.
CogDocument* openCog(MainWindow& window, const QString& path);
