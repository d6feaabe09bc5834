#pragma once

#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include "app/Program.h"
#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "toolwindows/frmHistory.h"
#include "windows/Forms.h"
#include "windows/mdiMain.h"

// A whole program for one test: fresh settings, scripted dialogs, recorded program starts.
struct TestProgram {
    TestEnvironment environment;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    Program program{prompter, launcher};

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
    QStringList history() const
    {
        frmHistory* window = const_cast<Program&>(program).forms().loadedHistory();
        return window ? window->entries() : QStringList();
    }
};
