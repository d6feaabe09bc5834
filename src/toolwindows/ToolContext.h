#pragma once

class Preferences;
class Prompter;
class SettingsStore;
class Status;
class ToolHost;

// The services a tool window is made with.
struct ToolContext {
    SettingsStore& settings;
    Preferences& preferences;
    Status& status;
    Prompter& prompter;
    ToolHost& host;
};
