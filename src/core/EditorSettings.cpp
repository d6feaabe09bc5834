#include "core/EditorSettings.h"

#include "core/SettingsStore.h"

EditorSettings EditorSettings::read(const SettingsStore& store)
{
    auto on = [&store](const QString& key) { return store.GetMisc(key) != QLatin1String("0"); };
    EditorSettings settings;
    settings.highlight = on(Key::Highlight);
    settings.lineNumbers = on(Key::LineNumbers);
    settings.callTips = on(Key::CallTips);
    settings.completion = on(Key::Completion);
    settings.checkGame = gameFromStored(store.GetMisc(Key::CheckGame));
    return settings;
}

QString EditorSettings::storedGameWord(coglang::GameChoice game)
{
    switch (game) {
    case coglang::GameChoice::JediKnight: return QStringLiteral("JK");
    case coglang::GameChoice::MysteriesOfTheSith: return QStringLiteral("MotS");
    case coglang::GameChoice::Detect: break;
    }
    return QStringLiteral("Detect");
}

coglang::GameChoice EditorSettings::gameFromStored(const QString& word)
{
    if (word == QLatin1String("JK"))
        return coglang::GameChoice::JediKnight;
    if (word == QLatin1String("MotS"))
        return coglang::GameChoice::MysteriesOfTheSith;
    return coglang::GameChoice::Detect;
}
