#pragma once

#include "check/Game.h"

#include <QString>

class SettingsStore;

// The editing aids a user can switch off on the Options dialog's "Editor" tab. Each key holds
// "1" or "0"; an absent key (or any other value) means on.
struct EditorSettings {
    bool highlight = true;
    bool lineNumbers = true;
    bool callTips = true;
    bool completion = true;
    coglang::GameChoice checkGame = coglang::GameChoice::Detect;

    static EditorSettings read(const SettingsStore& store);
    // The stored word of the game setting, and back: "JK", "MotS", "Detect"; any other word detects.
    static QString storedGameWord(coglang::GameChoice game);
    static coglang::GameChoice gameFromStored(const QString& word);
};
