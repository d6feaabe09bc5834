#pragma once

#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include "app/Program.h"
#include "app/SettingsStore.h"
#include "windows/Forms.h"
#include "windows/frmHistory.h"

// A whole program for one test: fresh settings, scripted dialogs, recorded program starts.
struct TestProgram {
    TestEnvironment environment;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    Program program{prompter, launcher};

    SettingsStore& settings() { return program.settings(); }
    void set(const QString& key, const QString& value) { program.settings().SaveMiscNow(key, value); }
    QStringList history() const
    {
        frmHistory* window = const_cast<Program&>(program).forms().loadedHistory();
        return window ? window->entries() : QStringList();
    }
};
