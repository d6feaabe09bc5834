#include "core/EditorSettings.h"

#include "core/Preferences.h"

EditorSettings EditorSettings::read(const Preferences& preferences)
{
    EditorSettings settings;
    settings.highlight = preferences.highlight();
    settings.lineNumbers = preferences.lineNumbers();
    settings.callTips = preferences.callTips();
    settings.completion = preferences.completion();
    settings.checkGame = preferences.checkGame();
    return settings;
}
