#pragma once

class SettingsStore;

// The editing aids a user can switch off on the Options dialog's "Editor" tab. Each key holds
// "1" or "0"; an absent key (or any other value) means on.
struct EditorSettings {
    bool highlight = true;
    bool lineNumbers = true;
    bool callTips = true;
    bool completion = true;

    static EditorSettings read(const SettingsStore& store);
};
