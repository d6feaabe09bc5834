#include "core/Preferences.h"

#include <initializer_list>
#include <utility>

namespace {

template <typename Choice>
using Words = std::initializer_list<std::pair<Choice, const char*>>;

template <typename Choice>
Choice choiceOf(const QString& stored, Words<Choice> words)
{
    if (stored.isEmpty())
        return Choice::Unset;
    for (const auto& [choice, word] : words) {
        if (stored == QLatin1String(word))
            return choice;
    }
    return Choice::Unknown;
}

// Unset and Unknown are never written: they stand for what the store held, not for a choice.
template <typename Choice>
QString wordOf(Choice choice, Words<Choice> words)
{
    for (const auto& [known, word] : words) {
        if (known == choice)
            return QLatin1String(word);
    }
    Q_ASSERT_X(false, "Preferences", "a choice without a word cannot be stored");
    return QString();
}

const Words<Preferences::ViewStyle> viewStyleWords = {
    {Preferences::ViewStyle::MDI, "MDI"}, {Preferences::ViewStyle::Classic, "Classic"}};
const Words<Preferences::ErrorStyle> errorStyleWords = {{Preferences::ErrorStyle::StatusBar, "StatusBar"},
    {Preferences::ErrorStyle::MessageBox, "MessageBox"}, {Preferences::ErrorStyle::None, "None"}};
const Words<Preferences::ErrorContent> errorContentWords = {
    {Preferences::ErrorContent::Profane, "Profane"}, {Preferences::ErrorContent::Family, "Family"}};
const Words<Preferences::Startup> startupWords = {
    {Preferences::Startup::NewCog, "NewCog"}, {Preferences::Startup::Nothing, "Nothing"}};
const Words<Preferences::NewFile> newFileWords = {
    {Preferences::NewFile::Blank, "Blank"}, {Preferences::NewFile::Preset, "Preset"}};
const Words<Preferences::FrameJKSave> frameJKSaveWords = {{Preferences::FrameJKSave::None, "None"},
    {Preferences::FrameJKSave::Current, "Current"}, {Preferences::FrameJKSave::All, "All"}};
const Words<Preferences::ClassicJKSave> classicJKSaveWords = {
    {Preferences::ClassicJKSave::None, "None"}, {Preferences::ClassicJKSave::Save, "Save"}};

// The game Check Cog checks for: "JK", "MotS" or "Detect"; any other word detects.
QString storedGameWord(coglang::GameChoice game)
{
    switch (game) {
    case coglang::GameChoice::JediKnight: return QStringLiteral("JK");
    case coglang::GameChoice::MysteriesOfTheSith: return QStringLiteral("MotS");
    case coglang::GameChoice::Detect: break;
    }
    return QStringLiteral("Detect");
}

coglang::GameChoice gameOfStored(const QString& word)
{
    if (word == QLatin1String("JK"))
        return coglang::GameChoice::JediKnight;
    if (word == QLatin1String("MotS"))
        return coglang::GameChoice::MysteriesOfTheSith;
    return coglang::GameChoice::Detect;
}

// The three ways the store says yes or no.
QString oneZero(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// A "chosen" key: "1" once chosen, absent before.
const QString Chosen = QStringLiteral("1");

}

Preferences::Preferences(SettingsStore& store, QObject* parent)
    : QObject(parent)
    , store_(store)
{
}

QString Preferences::key(Item item)
{
    switch (item) {
    case Item::ViewStyle: return Key::ViewStyle;
    case Item::Multi: return Key::Multi;
    case Item::ErrorStyle: return Key::ErrorStyle;
    case Item::ErrorContent: return Key::ErrorContent;
    case Item::MDIStartup: return Key::MDIStartup;
    case Item::ClassicStartup: return Key::ClassicStartup;
    case Item::MDINewFile: return Key::MDINewFile;
    case Item::ClassicNewFile: return Key::ClassicNewFile;
    case Item::Preset: return Key::Preset;
    case Item::MDIWindowTitle: return Key::MDIWindowTitle;
    case Item::Trim: return Key::Trim;
    case Item::ClassicTrim: return Key::ClassicTrim;
    case Item::MDIJKSave: return Key::MDIJKSave;
    case Item::ClassicJKSave: return Key::ClassicJKSave;
    case Item::Parsec: return Key::Parsec;
    case Item::JK: return Key::JK;
    case Item::Caution: return Key::Caution;
    case Item::OnTop: return Key::OnTop;
    case Item::Clear: return Key::Clear;
    case Item::MDITop: return Key::MDITop;
    case Item::ClassicTop: return Key::ClassicTop;
    case Item::RecentFiles: return Key::recentFile(0);
    case Item::MDIColor: return Key::MDIColor;
    case Item::FontS: return Key::FontS;
    case Item::Font: return Key::Font;
    case Item::FontSize: return Key::FontSize;
    case Item::FontBold: return Key::FontBold;
    case Item::FontItalics: return Key::FontItalics;
    case Item::ColorS: return Key::ColorS;
    case Item::CogColor: return Key::CogColor;
    case Item::FontColorS: return Key::FontColorS;
    case Item::FontColor: return Key::FontColor;
    case Item::Highlight: return Key::Highlight;
    case Item::LineNumbers: return Key::LineNumbers;
    case Item::CallTips: return Key::CallTips;
    case Item::Completion: return Key::Completion;
    case Item::CheckGame: return Key::CheckGame;
    case Item::ReopenSession: return Key::ReopenSession;
    }
    return QString();
}

bool Preferences::readable() const
{
    return store_.read(SettingsStore::MiscSection, Key::ViewStyle).has_value();
}

QString Preferences::storedWord(Item item) const
{
    return word(item);
}

QString Preferences::word(const QString& key) const
{
    return store_.GetMisc(key);
}

QString Preferences::word(Item item) const
{
    return word(key(item));
}

bool Preferences::writeNow(Item item, const QString& value)
{
    const QString key = Preferences::key(item);
    const auto before = store_.read(SettingsStore::MiscSection, key);
    if (!store_.SaveMiscNow(key, value))
        return false;
    if (before != value)
        emit changed(item);
    return true;
}

void Preferences::writeSoon(Item item, const QString& key, const QString& value)
{
    const auto before = store_.read(SettingsStore::MiscSection, key);
    store_.SaveMisc(key, value);
    if (before != value)
        emit changed(item);
}

void Preferences::writeSoon(Item item, const QString& value)
{
    writeSoon(item, key(item), value);
}

Preferences::ViewStyle Preferences::viewStyle() const
{
    return choiceOf(word(Item::ViewStyle), viewStyleWords);
}
bool Preferences::setViewStyle(ViewStyle style)
{
    return writeNow(Item::ViewStyle, wordOf(style, viewStyleWords));
}
Preferences::ErrorStyle Preferences::errorStyle() const
{
    return choiceOf(word(Item::ErrorStyle), errorStyleWords);
}
bool Preferences::setErrorStyle(ErrorStyle style)
{
    return writeNow(Item::ErrorStyle, wordOf(style, errorStyleWords));
}
Preferences::ErrorContent Preferences::errorContent() const
{
    return choiceOf(word(Item::ErrorContent), errorContentWords);
}
bool Preferences::setErrorContent(ErrorContent content)
{
    return writeNow(Item::ErrorContent, wordOf(content, errorContentWords));
}
Preferences::Startup Preferences::mdiStartup() const
{
    return choiceOf(word(Item::MDIStartup), startupWords);
}
bool Preferences::setMdiStartup(Startup startup)
{
    return writeNow(Item::MDIStartup, wordOf(startup, startupWords));
}
Preferences::Startup Preferences::classicStartup() const
{
    return choiceOf(word(Item::ClassicStartup), startupWords);
}
bool Preferences::setClassicStartup(Startup startup)
{
    return writeNow(Item::ClassicStartup, wordOf(startup, startupWords));
}
Preferences::NewFile Preferences::mdiNewFile() const
{
    return choiceOf(word(Item::MDINewFile), newFileWords);
}
bool Preferences::setMdiNewFile(NewFile newFile)
{
    return writeNow(Item::MDINewFile, wordOf(newFile, newFileWords));
}
Preferences::NewFile Preferences::classicNewFile() const
{
    return choiceOf(word(Item::ClassicNewFile), newFileWords);
}
bool Preferences::setClassicNewFile(NewFile newFile)
{
    return writeNow(Item::ClassicNewFile, wordOf(newFile, newFileWords));
}
Preferences::FrameJKSave Preferences::mdiJKSave() const
{
    return choiceOf(word(Item::MDIJKSave), frameJKSaveWords);
}
bool Preferences::setMdiJKSave(FrameJKSave save)
{
    return writeNow(Item::MDIJKSave, wordOf(save, frameJKSaveWords));
}
Preferences::ClassicJKSave Preferences::classicJKSave() const
{
    return choiceOf(word(Item::ClassicJKSave), classicJKSaveWords);
}
bool Preferences::setClassicJKSave(ClassicJKSave save)
{
    return writeNow(Item::ClassicJKSave, wordOf(save, classicJKSaveWords));
}
coglang::GameChoice Preferences::checkGame() const
{
    return gameOfStored(word(Item::CheckGame));
}
bool Preferences::setCheckGame(coglang::GameChoice game)
{
    return writeNow(Item::CheckGame, storedGameWord(game));
}

bool Preferences::multi() const
{
    return word(Item::Multi) == QLatin1String("1");
}
bool Preferences::setMulti(bool on)
{
    return writeNow(Item::Multi, oneZero(on));
}
bool Preferences::highlight() const
{
    return word(Item::Highlight) != QLatin1String("0");
}
bool Preferences::setHighlight(bool on)
{
    return writeNow(Item::Highlight, oneZero(on));
}
bool Preferences::lineNumbers() const
{
    return word(Item::LineNumbers) != QLatin1String("0");
}
bool Preferences::setLineNumbers(bool on)
{
    return writeNow(Item::LineNumbers, oneZero(on));
}
bool Preferences::callTips() const
{
    return word(Item::CallTips) != QLatin1String("0");
}
bool Preferences::setCallTips(bool on)
{
    return writeNow(Item::CallTips, oneZero(on));
}
bool Preferences::completion() const
{
    return word(Item::Completion) != QLatin1String("0");
}
bool Preferences::setCompletion(bool on)
{
    return writeNow(Item::Completion, oneZero(on));
}
bool Preferences::reopenSession() const
{
    return word(Item::ReopenSession) == QLatin1String("1");
}
bool Preferences::setReopenSession(bool on)
{
    return writeNow(Item::ReopenSession, oneZero(on));
}

namespace {

// More cogs than a session could hold in any frame: a damaged count reads no further.
constexpr int MostSessionCogs = 1000;

int storedSessionCount(const SettingsStore& store)
{
    bool number = false;
    const int count = store.get(SessionKey::Section, SessionKey::Count).toInt(&number);
    return number ? qBound(0, count, MostSessionCogs) : 0;
}

}

QList<Preferences::SessionCog> Preferences::lastSession() const
{
    QList<SessionCog> cogs;
    const int count = storedSessionCount(store_);
    for (int i = 0; i < count; ++i) {
        const QString file = store_.get(SessionKey::Section, SessionKey::file(i));
        if (file.isEmpty())
            continue;
        bool number = false;
        const int line = store_.get(SessionKey::Section, SessionKey::line(i)).toInt(&number);
        cogs.append({file, number && line > 0 ? line - 1 : 0});
    }
    return cogs;
}

void Preferences::setLastSession(const QList<SessionCog>& cogs)
{
    const int before = storedSessionCount(store_);
    const int count = int(qMin<qsizetype>(cogs.size(), MostSessionCogs));
    store_.writeSoon(SessionKey::Section, SessionKey::Count, QString::number(count));
    for (int i = 0; i < count; ++i) {
        store_.writeSoon(SessionKey::Section, SessionKey::file(i), cogs.at(i).file);
        store_.writeSoon(SessionKey::Section, SessionKey::line(i), QString::number(cogs.at(i).line + 1));
    }
    // No stale entries stay behind a shorter list.
    for (int i = count; i < before; ++i) {
        store_.writeSoon(SessionKey::Section, SessionKey::file(i), QString());
        store_.writeSoon(SessionKey::Section, SessionKey::line(i), QString());
    }
}

QString Preferences::preset() const
{
    return word(Item::Preset);
}
bool Preferences::setPreset(const QString& path)
{
    return writeNow(Item::Preset, path);
}
QString Preferences::jk() const
{
    return word(Item::JK);
}
bool Preferences::setJK(const QString& path)
{
    return writeNow(Item::JK, path);
}
QString Preferences::parsec() const
{
    return word(Item::Parsec);
}
bool Preferences::setParsec(const QString& path)
{
    return writeNow(Item::Parsec, path);
}
QString Preferences::mdiWindowTitle() const
{
    return word(Item::MDIWindowTitle);
}
bool Preferences::setMdiWindowTitle(const QString& title)
{
    return writeNow(Item::MDIWindowTitle, title);
}
QString Preferences::trim() const
{
    return word(Item::Trim);
}
bool Preferences::setTrim(const QString& cutoff)
{
    return writeNow(Item::Trim, cutoff);
}
QString Preferences::classicTrim() const
{
    return word(Item::ClassicTrim);
}
bool Preferences::setClassicTrim(const QString& cutoff)
{
    return writeNow(Item::ClassicTrim, cutoff);
}

bool Preferences::caution() const
{
    return word(Item::Caution) != QLatin1String("0");
}
void Preferences::setCaution(bool on)
{
    writeSoon(Item::Caution, oneZero(on));
}
bool Preferences::onTop() const
{
    return word(Item::OnTop) == QLatin1String("1");
}
void Preferences::setOnTop(bool on)
{
    writeSoon(Item::OnTop, oneZero(on));
}
bool Preferences::clear() const
{
    return word(Item::Clear) == QLatin1String("1");
}
void Preferences::setClear(bool on)
{
    writeSoon(Item::Clear, oneZero(on));
}
bool Preferences::mdiTop() const
{
    return word(Item::MDITop) == QLatin1String("True");
}
void Preferences::setMdiTop(bool on)
{
    writeSoon(Item::MDITop, trueFalse(on));
}
bool Preferences::classicTop() const
{
    return word(Item::ClassicTop) == QLatin1String("True");
}
void Preferences::setClassicTop(bool on)
{
    writeSoon(Item::ClassicTop, trueFalse(on));
}

QString Preferences::recentFile(int slot) const
{
    return word(Key::recentFile(slot));
}
void Preferences::setRecentFile(int slot, const QString& path)
{
    writeSoon(Item::RecentFiles, Key::recentFile(slot), path);
}

QString Preferences::mdiColor() const
{
    return word(Item::MDIColor);
}
void Preferences::setMdiColor(const QString& colour)
{
    writeSoon(Item::MDIColor, colour);
}
bool Preferences::cogFontChosen() const
{
    return !word(Item::FontS).isEmpty();
}
QString Preferences::font() const
{
    return word(Item::Font);
}
QString Preferences::fontSize() const
{
    return word(Item::FontSize);
}
bool Preferences::fontBold() const
{
    return word(Item::FontBold) == QLatin1String("True");
}
bool Preferences::fontItalics() const
{
    return word(Item::FontItalics) == QLatin1String("True");
}
void Preferences::setCogFont(const QString& family, const QString& size, bool bold, bool italics)
{
    writeSoon(Item::FontS, Chosen);
    writeSoon(Item::Font, family);
    writeSoon(Item::FontSize, size);
    writeSoon(Item::FontBold, trueFalse(bold));
    writeSoon(Item::FontItalics, trueFalse(italics));
}
bool Preferences::cogColorChosen() const
{
    return !word(Item::ColorS).isEmpty();
}
QString Preferences::cogColor() const
{
    return word(Item::CogColor);
}
void Preferences::setCogColor(const QString& colour)
{
    writeSoon(Item::ColorS, Chosen);
    writeSoon(Item::CogColor, colour);
}
bool Preferences::fontColorChosen() const
{
    return !word(Item::FontColorS).isEmpty();
}
QString Preferences::fontColor() const
{
    return word(Item::FontColor);
}
void Preferences::setFontColor(const QString& colour)
{
    writeSoon(Item::FontColorS, Chosen);
    writeSoon(Item::FontColor, colour);
}
