/*
 * Copies the six editor preferences into one EditorSettings value. readsKey lets a caller tell
 * whether a changed key concerns these settings.
 */
#include "core/EditorSettings.h"

#include "core/Preferences.h"

EditorSettings EditorSettings::read(const Preferences& preferences)
{
    EditorSettings settings;
    settings.highlight = preferences.get(Pref::Highlight);
    settings.lineNumbers = preferences.get(Pref::LineNumbers);
    settings.callTips = preferences.get(Pref::CallTips);
    settings.completion = preferences.get(Pref::Completion);
    settings.liveCheck = preferences.get(Pref::LiveCheck);
    settings.checkGame = preferences.get(Pref::CheckGame);
    return settings;
}

bool EditorSettings::readsKey(const QString& key)
{
    // The list must name the same keys that read() reads. A key read but missing here would never
    // reach the text boxes when it changes.
    for (const QString& editorKey : {Pref::Highlight.key, Pref::LineNumbers.key, Pref::CallTips.key,
             Pref::Completion.key, Pref::LiveCheck.key, Pref::CheckGame.key}) {
        if (key == editorKey)
            return true;
    }
    return false;
}
