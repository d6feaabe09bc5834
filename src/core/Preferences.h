#pragma once

#include "check/Game.h"
#include "core/Rgb.h"
#include "core/SettingsStore.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The kinds of key in section "Misc". Each setting is one constant of its kind (the list is at the
// end of this file): its key, how a stored word reads as a value and which word a value is stored
// as, and when it is written.
namespace Pref {

// When a write reaches the settings file.
enum class Write {
    Now,  // at once, saying whether it could: the keys the Options dialog saves
    Soon, // with the store's next write: menu states, the recent list, the appearance
};

// The two words a yes/no key is stored as.
struct YesNoWords {
    const char* yes;
    const char* no;
};
inline constexpr YesNoWords OneZero{"1", "0"};
inline constexpr YesNoWords TrueFalse{"True", "False"};
// Stored "1" once the user has chosen, absent before: nothing else is ever written.
inline constexpr YesNoWords ChosenOrAbsent{"1", ""};

// A yes/no key. One of its two words decides and any other word, or none, means the opposite:
// "yes only when "1"" (OnlyWhenYes) or "yes unless "0"" (UnlessNo).
struct YesNo {
    enum Reading { OnlyWhenYes, UnlessNo };
    using Value = bool;

    QString key;
    YesNoWords words;
    Reading reading;
    Write write = Write::Now;

    bool read(const QString& stored) const;
    QString stored(bool on) const;
};

// A choice, read as an enum. An absent or empty key reads as `absent`, a word the program never
// writes as `unknown`; neither of those two is ever written.
template <typename Choices>
struct Choice {
    using Value = Choices;

    QString key;
    std::vector<std::pair<Value, const char*>> words;
    Value absent = Value::Unset;
    Value unknown = Value::Unknown;
    Write write = Write::Now;

    Value read(const QString& stored) const
    {
        if (stored.isEmpty())
            return absent;
        for (const auto& [value, word] : words) {
            if (stored == QLatin1String(word))
                return value;
        }
        return unknown;
    }
    QString stored(Value value) const
    {
        for (const auto& [known, word] : words) {
            if (known == value)
                return QLatin1String(word);
        }
        Q_ASSERT_X(false, "Pref::Choice", "a choice without a word cannot be stored");
        return QString();
    }
};

// A number stored as decimal text (int or double), read the forgiving way of StoredNumber: the
// leading number of the text, or 0 when it begins with none; an int is rounded and held in its
// range. An absent key reads as `absent`.
template <typename Type>
struct Number {
    static_assert(std::is_same_v<Type, int> || std::is_same_v<Type, double>, "a stored number is an int or a double");
    using Value = Type;

    QString key;
    Value absent = 0;
    Write write = Write::Now;

    Value read(const QString& stored) const;
    QString stored(Value value) const;
};

// Text and paths, read and stored as they are.
struct Text {
    using Value = QString;

    QString key;
    Write write = Write::Now;

    QString read(const QString& stored) const { return stored; }
    QString stored(const QString& value) const { return value; }
};

// A colour, stored as a decimal number (see Rgb); a key without a number reads as no colour.
struct Colour {
    using Value = Rgb;

    QString key;
    Write write = Write::Now;

    std::optional<Rgb> read(const QString& stored) const;
    QString stored(Rgb colour) const;
};

}

// The settings of section "Misc", read and written through the constants of namespace Pref:
// get(Pref::Caution) is a bool, get(Pref::Trim) an int, get(Pref::ViewStyle) a ViewStyle.
// Nothing is kept here: every read asks the store, so what another instance writes is seen.
// changed() tells of every write through this object that gave a key another stored word.
class Preferences : public QObject {
    Q_OBJECT
public:
    // Every choice reads as Unset when its key is absent or empty, and as Unknown when it holds a
    // word the program never writes; each reader decides what those mean for it.
    enum class ViewStyle { Unset, Unknown, MDI, Classic };
    enum class ErrorStyle { Unset, Unknown, StatusBar, MessageBox, None };
    enum class ErrorContent { Unset, Unknown, Profane, Family };
    enum class Startup { Unset, Unknown, NewCog, Nothing };
    enum class NewFile { Unset, Unknown, Blank, Preset };
    enum class FrameJKSave { Unset, Unknown, None, Current, All };
    enum class ClassicJKSave { Unset, Unknown, None, Save };

    explicit Preferences(SettingsStore& store, QObject* parent = nullptr);

    // False when the store cannot be read at all.
    bool readable() const;

    // The value a setting holds now.
    template <typename Setting>
    auto get(const Setting& setting) const
    {
        return setting.read(word(setting.key));
    }
    // Stores the value's word, at once or soon as the setting says. False only when a write at
    // once failed; a failed write soon is told by the store.
    template <typename Setting>
    bool set(const Setting& setting, const typename Setting::Value& value)
    {
        return write(setting.key, setting.write, setting.stored(value));
    }
    // A bool given for a number, or a number for a yes/no, is a mistake rather than a conversion.
    template <typename Setting, typename Other,
        typename = std::enable_if_t<
            std::is_arithmetic_v<
                Other> && std::is_same_v<Other, bool> != std::is_same_v<typename Setting::Value, bool>>>
    bool set(const Setting& setting, Other value) = delete;
    // The word a setting's key holds, for messages that quote it.
    template <typename Setting>
    QString storedWord(const Setting& setting) const
    {
        return word(setting.key);
    }

    // The cogs open in the frame as last stored (section "Session"), each with the
    // zero-based line of its caret; written with the store's next write, with no changed().
    struct SessionCog {
        QString file;
        int line = 0;
        bool operator==(const SessionCog& other) const { return file == other.file && line == other.line; }
    };
    QList<SessionCog> lastSession() const;
    void setLastSession(const QList<SessionCog>& cogs);

signals:
    // The key of section "Misc" that holds another word.
    void changed(const QString& key);

private:
    QString word(const QString& key) const;
    bool write(const QString& key, Pref::Write when, const QString& word);

    SettingsStore& store_;
};

// Every setting of section "Misc". Adding one is adding its line here.
namespace Pref {

// The Options dialog's keys, written at once.
inline const Choice<Preferences::ViewStyle> ViewStyle{
    "ViewStyle", {{Preferences::ViewStyle::MDI, "MDI"}, {Preferences::ViewStyle::Classic, "Classic"}}};
// The frame hands its command line to a running one (only with the MDI style).
inline const YesNo Multi{"Multi", OneZero, YesNo::OnlyWhenYes};
inline const Choice<Preferences::ErrorStyle> ErrorStyle{"ErrorStyle",
    {{Preferences::ErrorStyle::StatusBar, "StatusBar"}, {Preferences::ErrorStyle::MessageBox, "MessageBox"},
        {Preferences::ErrorStyle::None, "None"}}};
inline const Choice<Preferences::ErrorContent> ErrorContent{
    "ErrorContent", {{Preferences::ErrorContent::Profane, "Profane"}, {Preferences::ErrorContent::Family, "Family"}}};
inline const Choice<Preferences::Startup> MDIStartup{
    "MDIStartup", {{Preferences::Startup::NewCog, "NewCog"}, {Preferences::Startup::Nothing, "Nothing"}}};
inline const Choice<Preferences::Startup> ClassicStartup{
    "ClassicStartup", {{Preferences::Startup::NewCog, "NewCog"}, {Preferences::Startup::Nothing, "Nothing"}}};
inline const Choice<Preferences::NewFile> MDINewFile{
    "MDINewFile", {{Preferences::NewFile::Blank, "Blank"}, {Preferences::NewFile::Preset, "Preset"}}};
inline const Choice<Preferences::NewFile> ClassicNewFile{
    "ClassicNewFile", {{Preferences::NewFile::Blank, "Blank"}, {Preferences::NewFile::Preset, "Preset"}}};
inline const Text Preset{"Preset"};
inline const Text MDIWindowTitle{"MDIWindowTitle"};
// The cut-offs of file names in the titles.
inline const Number<int> Trim{"Trim", 20};
inline const Number<int> ClassicTrim{"ClassicTrim", 20};
inline const Choice<Preferences::FrameJKSave> MDIJKSave{"MDIJKSave",
    {{Preferences::FrameJKSave::None, "None"}, {Preferences::FrameJKSave::Current, "Current"},
        {Preferences::FrameJKSave::All, "All"}}};
inline const Choice<Preferences::ClassicJKSave> ClassicJKSave{
    "ClassicJKSave", {{Preferences::ClassicJKSave::None, "None"}, {Preferences::ClassicJKSave::Save, "Save"}}};
inline const Text Parsec{"Parsec"};
inline const Text JK{"JK"};
// The editing aids, and whether the frame reopens the cogs of its last session.
inline const YesNo Highlight{"Highlight", OneZero, YesNo::UnlessNo};
inline const YesNo LineNumbers{"LineNumbers", OneZero, YesNo::UnlessNo};
inline const YesNo CallTips{"CallTips", OneZero, YesNo::UnlessNo};
inline const YesNo Completion{"Completion", OneZero, YesNo::UnlessNo};
// Whether a cog is checked while it is typed, or only by Check Cog.
inline const YesNo LiveCheck{"LiveCheck", OneZero, YesNo::UnlessNo};
inline const YesNo ReopenSession{"ReopenSession", OneZero, YesNo::OnlyWhenYes};
// The game Check Cog checks for; any word but "JK" and "MotS" detects it from each cog.
inline const Choice<coglang::GameChoice> CheckGame{"CheckGame",
    {{coglang::GameChoice::JediKnight, "JK"}, {coglang::GameChoice::MysteriesOfTheSith, "MotS"},
        {coglang::GameChoice::Detect, "Detect"}},
    coglang::GameChoice::Detect, coglang::GameChoice::Detect};

// Menu states, written soon. Each main window's On Top is its own.
inline const YesNo Caution{"Caution", OneZero, YesNo::UnlessNo, Write::Soon};
inline const YesNo OnTop{"OnTop", OneZero, YesNo::OnlyWhenYes, Write::Soon};
inline const YesNo Clear{"Clear", OneZero, YesNo::OnlyWhenYes, Write::Soon};
inline const YesNo MDITop{"MDITop", TrueFalse, YesNo::OnlyWhenYes, Write::Soon};
inline const YesNo ClassicTop{"ClassicTop", TrueFalse, YesNo::OnlyWhenYes, Write::Soon};

// The recent list, slot 0 first, written soon.
inline Text recentFile(int slot)
{
    return {QStringLiteral("RecentFile%1").arg(slot), Write::Soon};
}

// The appearance chosen in the frame, written soon. The cog windows' font and colours count once
// their "chosen" key (FontS, ColorS, FontColorS) is stored, which is written with them.
inline const Colour MDIColor{"MDIColor", Write::Soon};
inline const YesNo FontS{"FontS", ChosenOrAbsent, YesNo::UnlessNo, Write::Soon};
inline const Text Font{"Font", Write::Soon};
inline const Number<double> FontSize{"FontSize", 0, Write::Soon};
inline const YesNo FontBold{"FontBold", TrueFalse, YesNo::OnlyWhenYes, Write::Soon};
inline const YesNo FontItalics{"FontItalics", TrueFalse, YesNo::OnlyWhenYes, Write::Soon};
inline const YesNo ColorS{"ColorS", ChosenOrAbsent, YesNo::UnlessNo, Write::Soon};
inline const Colour CogColor{"CogColor", Write::Soon};
inline const YesNo FontColorS{"FontColorS", ChosenOrAbsent, YesNo::UnlessNo, Write::Soon};
inline const Colour FontColor{"FontColor", Write::Soon};

}
