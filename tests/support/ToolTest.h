#pragma once

#include "FakeToolHost.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "services/Status.h"
#include "toolwindows/ToolContext.h"

// What a test of a tool window has instead of a whole program: fresh settings, scripted dialogs,
// a fake main window that stands in for the frame or the Classic window and ends the status road,
// and the tool context they make.
struct ToolTest {
    TestEnvironment environment;
    SettingsStore settings;
    Preferences preferences{settings};
    ScriptedPrompter prompter;
    FakeToolHost host;
    FakeToolHosts hosts{host};
    Status status{preferences, prompter, host};
    ToolContext context{settings, preferences, status, prompter, hosts};

    void set(const QString& key, const QString& value) { settings.SaveMiscNow(key, value); }
    // A tool window of that class, owned by the fake main window and shown over it.
    template <class Tool>
    Tool* show()
    {
        auto* tool = new Tool(context, &host);
        host.showToolWindow(tool);
        return tool;
    }
};
