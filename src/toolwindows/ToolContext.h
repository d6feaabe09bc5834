#pragma once

class Preferences;
class Prompter;
class SettingsStore;
class Status;
class ToolHosts;

// The services a tool window is made with.
struct ToolContext {
    SettingsStore& settings;
    Preferences& preferences;
    Status& status;
    Prompter& prompter;
    // The main window the tool windows serve.
    ToolHosts& hosts;
};
