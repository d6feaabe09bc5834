#pragma once

#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "TestActions.h"
#include "TestEnvironment.h"

#include "app/Program.h"
#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "windows/mdiMain.h"

// A whole program for one test: fresh settings, scripted dialogs, recorded program starts. The
// waits before the program acts by itself (crash recovery, changes on disk) are as the program has
// them unless the test shortens them.
struct TestProgram {
    explicit TestProgram(const Timing& timing = {})
        : program(prompter, launcher, timing)
    {
    }

    TestEnvironment environment;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    Program program;

    SettingsStore& settings() { return program.settings(); }
    void set(const QString& key, const QString& value) { program.settings().SaveMiscNow(key, value); }
    // Errors go to the status bar, where tests read them; a fresh store shows them nowhere.
    void showErrorsInStatusBar() { set(Pref::ErrorStyle.key, QStringLiteral("StatusBar")); }
    // Starts the main window that `style` names, on an empty command line.
    MainWindow* start(const QString& style)
    {
        set(Pref::ViewStyle.key, style);
        return program.Main(QString()).window;
    }
    mdiMain* startFrame() { return qobject_cast<mdiMain*>(start(QStringLiteral("MDI"))); }
    // The Message History's lines.
    QStringList history() const;
};

// Opens the file in the window as Open does, without the dialog; the window's active cog then, or
// nullptr.
CogDocument* openCog(MainWindow& window, const QString& path);
