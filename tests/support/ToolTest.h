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
    // Writes what was left to be written a moment later (a closed window's placement, a folder
    // searched) into this test's settings once its windows are gone, as the program does when it
    // ends, rather than into the next test's.
    struct WritesFlushed {
        ~WritesFlushed() { SettingsStore::flush(); }
    } writesFlushed;
    SettingsStore settings;
    Preferences preferences{settings};
    ScriptedPrompter prompter;
    FakeToolHost host;
    FakeToolHosts hosts{host};
    Status status{preferences, prompter, host};
    ToolContext context{settings, preferences, status, prompter, hosts};

    void set(const QString& key, const QString& value) { settings.SaveMiscNow(key, value); }
    // A tool window of that class, made with the context and whatever else it needs (a finder, a
    // cog target), owned by the fake main window and shown over it.
    template <class Tool, class... Services>
    Tool* show(Services&... services)
    {
        auto* tool = new Tool(context, services..., &host);
        host.showToolWindow(tool);
        return tool;
    }
};
