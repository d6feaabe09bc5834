/*
 * Builds the editor settings from the store. Each aid is on unless its stored value is exactly
 * "0", so a missing or unexpected value leaves it on.
 */
#include "edit/EditorSettings.h"

#include "app/SettingsStore.h"

EditorSettings EditorSettings::read(const SettingsStore& store)
{
    auto on = [&store](const QString& key) { return store.GetMisc(key) != QLatin1String("0"); };
    EditorSettings settings;
    settings.highlight = on(Key::Highlight);
    settings.lineNumbers = on(Key::LineNumbers);
    settings.callTips = on(Key::CallTips);
    settings.completion = on(Key::Completion);
    return settings;
}
