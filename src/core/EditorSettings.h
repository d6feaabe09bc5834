#pragma once

#include "check/Game.h"

#include <QString>

class Preferences;

// The editing aids a user can switch off on the Options dialog's "Editor" tab, and the game Check
// Cog checks for, as one value for the text boxes.
struct EditorSettings {
    bool highlight = true;
    bool lineNumbers = true;
    bool callTips = true;
    bool completion = true;
    // The cog is checked a pause after typing, not only by Check Cog.
    bool liveCheck = true;
    coglang::GameChoice checkGame = coglang::GameChoice::Detect;

    static EditorSettings read(const Preferences& preferences);
    // Whether read() reads the key of section "Misc", so that its change reaches the text boxes.
    static bool readsKey(const QString& key);
};
