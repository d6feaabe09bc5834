/*
 * Checks that Preferences turns each setting into the exact key=word line of the settings file's
 * [Misc] section, reads stored words back by each key's own rule, and round-trips the last session
 * list through its own section. Every test builds a SettingsStore, wraps it in a Preferences,
 * writes through the wrapper, and then inspects three things: the file (through linesOnDisk or
 * storedLines), a second Preferences on the same store, and the changed signal. Writes marked Now
 * must be on disk straight away. Writes marked Soon reach the disk only after
 * SettingsStore::flush, so tests flush before comparing the file after a Soon write.
 */
#include "TestEnvironment.h"

#include "core/Preferences.h"
#include "core/SettingsStore.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <limits>

using Change = std::function<void(Preferences&)>;
using ReadBack = std::function<bool(const Preferences&)>;
// Registering these types lets QTest::addColumn and QFETCH carry the lambdas and the write timing
// as row data.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ReadBack)
Q_DECLARE_METATYPE(Pref::Write)

namespace {

// The lines of the settings file, sorted, so that keys compare in any order.
QList<QByteArray> linesOnDisk()
{
    // Empty entries, such as the one after a final newline, are dropped before sorting. The sort
    // makes the comparison independent of the order in which the store writes keys.
    QList<QByteArray> lines = TestEnvironment::read(SettingsStore::fileName()).split('\n');
    lines.removeAll(QByteArray());
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines once the writes left for later are written too.
QList<QByteArray> storedLines()
{
    // Without the flush, a Soon write would still be pending and the file would lack its line.
    SettingsStore::flush();
    return linesOnDisk();
}

// Puts an expected list into the same order linesOnDisk gives, so the two compare with ==.
QList<QByteArray> sorted(QList<QByteArray> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

QString keyOf(const QByteArray& line)
{
    // The key is everything before the first '='. For example, "Trim=35" gives "Trim", which is
    // what the changed signal is expected to carry.
    return QString::fromLatin1(line.left(line.indexOf('=')));
}

}

// init builds a new TestEnvironment before each test row and cleanup destroys it after, so each
// row works against its own environment.
class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void init() { environment_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment_.reset(); }

    // Each setting written holds exactly the word the program has always stored, reaches the file
    // at once or with the store's next write as it always did, reads back as what was written,
    // and tells of the change once.
    void storesEachKeyWithItsWord_data()
    {
        // Columns: the change to apply, the one line it must leave in the file beside [Misc],
        // whether it is written Now or Soon, and a check that the stored value reads back.
        QTest::addColumn<Change>("write");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<Pref::Write>("when");
        QTest::addColumn<ReadBack>("readBack");
        using P = Preferences;
        constexpr Pref::Write Now = Pref::Write::Now;
        constexpr Pref::Write Soon = Pref::Write::Soon;
        // In the Now rows the write lambda wraps set in QVERIFY, so a false return fails the row.
        // A failing QVERIFY returns only from the lambda, not from the test slot.
        auto row = [](const char* name, Change write, const QByteArray& line, Pref::Write when, ReadBack readBack) {
            QTest::newRow(name) << write << line << when << readBack;
        };
        row(
            "ViewStyle MDI", [](P& p) { QVERIFY(p.set(Pref::ViewStyle, P::ViewStyle::MDI)); }, "ViewStyle=MDI", Now,
            [](const P& p) { return p.get(Pref::ViewStyle) == P::ViewStyle::MDI; });
        row(
            "ViewStyle Classic", [](P& p) { QVERIFY(p.set(Pref::ViewStyle, P::ViewStyle::Classic)); },
            "ViewStyle=Classic", Now, [](const P& p) { return p.get(Pref::ViewStyle) == P::ViewStyle::Classic; });
        // Booleans here store 1 and 0, while later rows show MDITop, ClassicTop, FontBold and
        // FontItalics storing True and False. The word therefore depends on the key, not on the
        // value's type.
        row(
            "Multi on", [](P& p) { QVERIFY(p.set(Pref::Multi, true)); }, "Multi=1", Now,
            [](const P& p) { return p.get(Pref::Multi); });
        row(
            "Multi off", [](P& p) { QVERIFY(p.set(Pref::Multi, false)); }, "Multi=0", Now,
            [](const P& p) { return !p.get(Pref::Multi); });
        row(
            "ErrorStyle StatusBar", [](P& p) { QVERIFY(p.set(Pref::ErrorStyle, P::ErrorStyle::StatusBar)); },
            "ErrorStyle=StatusBar", Now,
            [](const P& p) { return p.get(Pref::ErrorStyle) == P::ErrorStyle::StatusBar; });
        row(
            "ErrorStyle MessageBox", [](P& p) { QVERIFY(p.set(Pref::ErrorStyle, P::ErrorStyle::MessageBox)); },
            "ErrorStyle=MessageBox", Now,
            [](const P& p) { return p.get(Pref::ErrorStyle) == P::ErrorStyle::MessageBox; });
        row(
            "ErrorStyle None", [](P& p) { QVERIFY(p.set(Pref::ErrorStyle, P::ErrorStyle::None)); }, "ErrorStyle=None",
            Now, [](const P& p) { return p.get(Pref::ErrorStyle) == P::ErrorStyle::None; });
        row(
            "ErrorContent Profane", [](P& p) { QVERIFY(p.set(Pref::ErrorContent, P::ErrorContent::Profane)); },
            "ErrorContent=Profane", Now,
            [](const P& p) { return p.get(Pref::ErrorContent) == P::ErrorContent::Profane; });
        row(
            "ErrorContent Family", [](P& p) { QVERIFY(p.set(Pref::ErrorContent, P::ErrorContent::Family)); },
            "ErrorContent=Family", Now,
            [](const P& p) { return p.get(Pref::ErrorContent) == P::ErrorContent::Family; });
        row(
            "MDIStartup NewCog", [](P& p) { QVERIFY(p.set(Pref::MDIStartup, P::Startup::NewCog)); },
            "MDIStartup=NewCog", Now, [](const P& p) { return p.get(Pref::MDIStartup) == P::Startup::NewCog; });
        row(
            "MDIStartup Nothing", [](P& p) { QVERIFY(p.set(Pref::MDIStartup, P::Startup::Nothing)); },
            "MDIStartup=Nothing", Now, [](const P& p) { return p.get(Pref::MDIStartup) == P::Startup::Nothing; });
        row(
            "ClassicStartup NewCog", [](P& p) { QVERIFY(p.set(Pref::ClassicStartup, P::Startup::NewCog)); },
            "ClassicStartup=NewCog", Now, [](const P& p) { return p.get(Pref::ClassicStartup) == P::Startup::NewCog; });
        row(
            "ClassicStartup Nothing", [](P& p) { QVERIFY(p.set(Pref::ClassicStartup, P::Startup::Nothing)); },
            "ClassicStartup=Nothing", Now,
            [](const P& p) { return p.get(Pref::ClassicStartup) == P::Startup::Nothing; });
        row(
            "MDINewFile Blank", [](P& p) { QVERIFY(p.set(Pref::MDINewFile, P::NewFile::Blank)); }, "MDINewFile=Blank",
            Now, [](const P& p) { return p.get(Pref::MDINewFile) == P::NewFile::Blank; });
        row(
            "MDINewFile Preset", [](P& p) { QVERIFY(p.set(Pref::MDINewFile, P::NewFile::Preset)); },
            "MDINewFile=Preset", Now, [](const P& p) { return p.get(Pref::MDINewFile) == P::NewFile::Preset; });
        row(
            "ClassicNewFile Blank", [](P& p) { QVERIFY(p.set(Pref::ClassicNewFile, P::NewFile::Blank)); },
            "ClassicNewFile=Blank", Now, [](const P& p) { return p.get(Pref::ClassicNewFile) == P::NewFile::Blank; });
        row(
            "ClassicNewFile Preset", [](P& p) { QVERIFY(p.set(Pref::ClassicNewFile, P::NewFile::Preset)); },
            "ClassicNewFile=Preset", Now, [](const P& p) { return p.get(Pref::ClassicNewFile) == P::NewFile::Preset; });
        row(
            "MDIJKSave None", [](P& p) { QVERIFY(p.set(Pref::MDIJKSave, P::FrameJKSave::None)); }, "MDIJKSave=None",
            Now, [](const P& p) { return p.get(Pref::MDIJKSave) == P::FrameJKSave::None; });
        row(
            "MDIJKSave Current", [](P& p) { QVERIFY(p.set(Pref::MDIJKSave, P::FrameJKSave::Current)); },
            "MDIJKSave=Current", Now, [](const P& p) { return p.get(Pref::MDIJKSave) == P::FrameJKSave::Current; });
        row(
            "MDIJKSave All", [](P& p) { QVERIFY(p.set(Pref::MDIJKSave, P::FrameJKSave::All)); }, "MDIJKSave=All", Now,
            [](const P& p) { return p.get(Pref::MDIJKSave) == P::FrameJKSave::All; });
        row(
            "ClassicJKSave None", [](P& p) { QVERIFY(p.set(Pref::ClassicJKSave, P::ClassicJKSave::None)); },
            "ClassicJKSave=None", Now, [](const P& p) { return p.get(Pref::ClassicJKSave) == P::ClassicJKSave::None; });
        row(
            "ClassicJKSave Save", [](P& p) { QVERIFY(p.set(Pref::ClassicJKSave, P::ClassicJKSave::Save)); },
            "ClassicJKSave=Save", Now, [](const P& p) { return p.get(Pref::ClassicJKSave) == P::ClassicJKSave::Save; });
        // The game choices store short words, for example JediKnight as JK and MysteriesOfTheSith
        // as MotS.
        row(
            "CheckGame JK", [](P& p) { QVERIFY(p.set(Pref::CheckGame, coglang::GameChoice::JediKnight)); },
            "CheckGame=JK", Now, [](const P& p) { return p.get(Pref::CheckGame) == coglang::GameChoice::JediKnight; });
        row(
            "CheckGame MotS", [](P& p) { QVERIFY(p.set(Pref::CheckGame, coglang::GameChoice::MysteriesOfTheSith)); },
            "CheckGame=MotS", Now,
            [](const P& p) { return p.get(Pref::CheckGame) == coglang::GameChoice::MysteriesOfTheSith; });
        row(
            "CheckGame Detect", [](P& p) { QVERIFY(p.set(Pref::CheckGame, coglang::GameChoice::Detect)); },
            "CheckGame=Detect", Now, [](const P& p) { return p.get(Pref::CheckGame) == coglang::GameChoice::Detect; });
        row(
            "Highlight off", [](P& p) { QVERIFY(p.set(Pref::Highlight, false)); }, "Highlight=0", Now,
            [](const P& p) { return !p.get(Pref::Highlight); });
        row(
            "Highlight on", [](P& p) { QVERIFY(p.set(Pref::Highlight, true)); }, "Highlight=1", Now,
            [](const P& p) { return p.get(Pref::Highlight); });
        row(
            "LineNumbers off", [](P& p) { QVERIFY(p.set(Pref::LineNumbers, false)); }, "LineNumbers=0", Now,
            [](const P& p) { return !p.get(Pref::LineNumbers); });
        row(
            "CallTips off", [](P& p) { QVERIFY(p.set(Pref::CallTips, false)); }, "CallTips=0", Now,
            [](const P& p) { return !p.get(Pref::CallTips); });
        row(
            "Completion off", [](P& p) { QVERIFY(p.set(Pref::Completion, false)); }, "Completion=0", Now,
            [](const P& p) { return !p.get(Pref::Completion); });
        row(
            "LiveCheck off", [](P& p) { QVERIFY(p.set(Pref::LiveCheck, false)); }, "LiveCheck=0", Now,
            [](const P& p) { return !p.get(Pref::LiveCheck); });
        row(
            "ReopenSession on", [](P& p) { QVERIFY(p.set(Pref::ReopenSession, true)); }, "ReopenSession=1", Now,
            [](const P& p) { return p.get(Pref::ReopenSession); });
        row(
            "ReopenSession off", [](P& p) { QVERIFY(p.set(Pref::ReopenSession, false)); }, "ReopenSession=0", Now,
            [](const P& p) { return !p.get(Pref::ReopenSession); });
        // Paths and titles are stored exactly as given, slashes and the blank in "My Cogs"
        // included, with no quoting.
        row(
            "Preset", [](P& p) { QVERIFY(p.set(Pref::Preset, QStringLiteral("/cogs/preset.cog"))); },
            "Preset=/cogs/preset.cog", Now,
            [](const P& p) { return p.get(Pref::Preset) == QLatin1String("/cogs/preset.cog"); });
        row(
            "JK", [](P& p) { QVERIFY(p.set(Pref::JK, QStringLiteral("/games/jk/JK.EXE"))); }, "JK=/games/jk/JK.EXE",
            Now, [](const P& p) { return p.get(Pref::JK) == QLatin1String("/games/jk/JK.EXE"); });
        row(
            "Parsec", [](P& p) { QVERIFY(p.set(Pref::Parsec, QStringLiteral("/opt/parsec"))); }, "Parsec=/opt/parsec",
            Now, [](const P& p) { return p.get(Pref::Parsec) == QLatin1String("/opt/parsec"); });
        row(
            "MDIWindowTitle", [](P& p) { QVERIFY(p.set(Pref::MDIWindowTitle, QStringLiteral("My Cogs"))); },
            "MDIWindowTitle=My Cogs", Now,
            [](const P& p) { return p.get(Pref::MDIWindowTitle) == QLatin1String("My Cogs"); });
        row(
            "Trim", [](P& p) { QVERIFY(p.set(Pref::Trim, 35)); }, "Trim=35", Now,
            [](const P& p) { return p.get(Pref::Trim) == 35; });
        row(
            "ClassicTrim", [](P& p) { QVERIFY(p.set(Pref::ClassicTrim, 10)); }, "ClassicTrim=10", Now,
            [](const P& p) { return p.get(Pref::ClassicTrim) == 10; });
        // From here on every row is a Soon write: set's result is not checked, and the line must
        // be absent from the file until a flush.
        row(
            "Caution off", [](P& p) { p.set(Pref::Caution, false); }, "Caution=0", Soon,
            [](const P& p) { return !p.get(Pref::Caution); });
        row(
            "Caution on", [](P& p) { p.set(Pref::Caution, true); }, "Caution=1", Soon,
            [](const P& p) { return p.get(Pref::Caution); });
        row(
            "OnTop on", [](P& p) { p.set(Pref::OnTop, true); }, "OnTop=1", Soon,
            [](const P& p) { return p.get(Pref::OnTop); });
        row(
            "OnTop off", [](P& p) { p.set(Pref::OnTop, false); }, "OnTop=0", Soon,
            [](const P& p) { return !p.get(Pref::OnTop); });
        row(
            "Clear on", [](P& p) { p.set(Pref::Clear, true); }, "Clear=1", Soon,
            [](const P& p) { return p.get(Pref::Clear); });
        // Unlike Caution or OnTop, MDITop and ClassicTop store True and False rather than 1 and 0.
        row(
            "MDITop on", [](P& p) { p.set(Pref::MDITop, true); }, "MDITop=True", Soon,
            [](const P& p) { return p.get(Pref::MDITop); });
        row(
            "MDITop off", [](P& p) { p.set(Pref::MDITop, false); }, "MDITop=False", Soon,
            [](const P& p) { return !p.get(Pref::MDITop); });
        row(
            "ClassicTop on", [](P& p) { p.set(Pref::ClassicTop, true); }, "ClassicTop=True", Soon,
            [](const P& p) { return p.get(Pref::ClassicTop); });
        // recentFile(3) yields the key RecentFile3. The read-back also checks that slot 0 stays
        // empty, so writing one slot leaves the others alone. The blank in the path is stored
        // unquoted.
        row(
            "RecentFile3", [](P& p) { p.set(Pref::recentFile(3), QStringLiteral("/cogs/a b.cog")); },
            "RecentFile3=/cogs/a b.cog", Soon,
            [](const P& p) {
                return p.get(Pref::recentFile(3)) == QLatin1String("/cogs/a b.cog")
                    && p.get(Pref::recentFile(0)).isEmpty();
            });
        // A colour is stored as one decimal number with red in the low byte. Rgb{0, 0, 255} puts
        // 255 in the third byte: 255 * 65536 = 16711680.
        row(
            "MDIColor",
            [](P& p) {
                p.set(Pref::MDIColor, Rgb{0, 0, 255});
            },
            "MDIColor=16711680", Soon,
            [](const P& p) {
                return p.get(Pref::MDIColor) == Rgb{0, 0, 255};
            });
        row(
            "FontS", [](P& p) { p.set(Pref::FontS, true); }, "FontS=1", Soon,
            [](const P& p) { return p.get(Pref::FontS); });
        row(
            "Font", [](P& p) { p.set(Pref::Font, QStringLiteral("Mono")); }, "Font=Mono", Soon,
            [](const P& p) { return p.get(Pref::Font) == QLatin1String("Mono"); });
        // A fractional size keeps its fraction: 10.5 is stored and read back as 10.5, not rounded.
        row(
            "FontSize", [](P& p) { p.set(Pref::FontSize, 10.5); }, "FontSize=10.5", Soon,
            [](const P& p) { return p.get(Pref::FontSize) == 10.5; });
        row(
            "FontBold on", [](P& p) { p.set(Pref::FontBold, true); }, "FontBold=True", Soon,
            [](const P& p) { return p.get(Pref::FontBold); });
        row(
            "FontItalics off", [](P& p) { p.set(Pref::FontItalics, false); }, "FontItalics=False", Soon,
            [](const P& p) { return !p.get(Pref::FontItalics); });
        row(
            "ColorS", [](P& p) { p.set(Pref::ColorS, true); }, "ColorS=1", Soon,
            [](const P& p) { return p.get(Pref::ColorS); });
        // Red alone sits in the low byte, so Rgb{255, 0, 0} is stored as 255.
        row(
            "CogColor",
            [](P& p) {
                p.set(Pref::CogColor, Rgb{255, 0, 0});
            },
            "CogColor=255", Soon,
            [](const P& p) {
                return p.get(Pref::CogColor) == Rgb{255, 0, 0};
            });
        row(
            "FontColorS", [](P& p) { p.set(Pref::FontColorS, true); }, "FontColorS=1", Soon,
            [](const P& p) { return p.get(Pref::FontColorS); });
        // Green is the middle byte: 255 * 256 = 65280.
        row(
            "FontColor",
            [](P& p) {
                p.set(Pref::FontColor, Rgb{0, 255, 0});
            },
            "FontColor=65280", Soon,
            [](const P& p) {
                return p.get(Pref::FontColor) == Rgb{0, 255, 0};
            });
    }
    void storesEachKeyWithItsWord()
    {
        QFETCH(Change, write);
        QFETCH(QByteArray, line);
        QFETCH(Pref::Write, when);
        QFETCH(ReadBack, readBack);
        // The store outlives both Preferences objects built on it in this row.
        SettingsStore store;
        Preferences preferences(store);
        QSignalSpy changes(&preferences, &Preferences::changed);
        // The expected file is the section header plus the one line, sorted because '[' orders
        // after capital letters. For example, "Caution=0" sorts before "[Misc]".
        const QList<QByteArray> stored = sorted({"[Misc]", line});

        write(preferences);
        // For a Now write the file already matches before any flush. For a Soon write it must not
        // match yet, which shows the write was left for later.
        QCOMPARE(linesOnDisk() == stored, when == Pref::Write::Now);
        QVERIFY(readBack(preferences));
        // A second Preferences on the same store must read the value too, so the result comes from
        // the store and not from state held by the first object.
        QVERIFY(readBack(Preferences(store)));
        QCOMPARE(changes.count(), 1);
        // The signal's first argument names the key that changed.
        QCOMPARE(changes.at(0).at(0).toString(), keyOf(line));
        QCOMPARE(storedLines(), stored);

        // The same value again changes no word: no signal, no other byte.
        write(preferences);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(storedLines(), stored);
    }

    // Words the program reads: absent and foreign words keep apart from every choice, numbers and
    // colours read the forgiving way, a key without a number reads as its rule says.
    void readsStoredWords_data()
    {
        // Columns: the key to seed, the word to store under it (empty means the key is not written
        // at all), and the check on how Preferences reads it.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("word");
        QTest::addColumn<ReadBack>("reads");
        using P = Preferences;
        auto row = [](const char* name, const QString& key, const char* word, ReadBack reads) {
            QTest::newRow(name) << key << QString::fromLatin1(word) << reads;
        };
        // An absent key and a word matching no choice read differently: Unset versus Unknown.
        // Matching is case sensitive, so "mdi" reads as Unknown, while storedWord still returns
        // the raw word.
        row("ViewStyle absent", Pref::ViewStyle.key, "",
            [](const P& p) { return p.get(Pref::ViewStyle) == P::ViewStyle::Unset; });
        row("ViewStyle lower case", Pref::ViewStyle.key, "mdi", [](const P& p) {
            return p.get(Pref::ViewStyle) == P::ViewStyle::Unknown && p.storedWord(Pref::ViewStyle) == "mdi";
        });
        row("ErrorStyle absent", Pref::ErrorStyle.key, "",
            [](const P& p) { return p.get(Pref::ErrorStyle) == P::ErrorStyle::Unset; });
        row("ErrorStyle foreign", Pref::ErrorStyle.key, "Popup",
            [](const P& p) { return p.get(Pref::ErrorStyle) == P::ErrorStyle::Unknown; });
        row("ErrorContent absent", Pref::ErrorContent.key, "",
            [](const P& p) { return p.get(Pref::ErrorContent) == P::ErrorContent::Unset; });
        row("MDIJKSave foreign", Pref::MDIJKSave.key, "Some",
            [](const P& p) { return p.get(Pref::MDIJKSave) == P::FrameJKSave::Unknown; });
        // CheckGame has no Unknown: both a foreign word and an absent key fall back to Detect.
        row("CheckGame foreign detects", Pref::CheckGame.key, "jk",
            [](const P& p) { return p.get(Pref::CheckGame) == coglang::GameChoice::Detect; });
        row("CheckGame absent detects", Pref::CheckGame.key, "",
            [](const P& p) { return p.get(Pref::CheckGame) == coglang::GameChoice::Detect; });
        // Multi, OnTop and ReopenSession are on only for the exact word "1", so "True" reads as
        // off.
        row("Multi only 1", Pref::Multi.key, "True", [](const P& p) { return !p.get(Pref::Multi); });
        // Caution is on for anything but "0", an absent key included.
        row("Caution on unless 0", Pref::Caution.key, "no", [](const P& p) { return p.get(Pref::Caution); });
        row("Caution absent", Pref::Caution.key, "", [](const P& p) { return p.get(Pref::Caution); });
        row("Caution 0", Pref::Caution.key, "0", [](const P& p) { return !p.get(Pref::Caution); });
        row("OnTop only 1", Pref::OnTop.key, "True", [](const P& p) { return !p.get(Pref::OnTop); });
        // Highlight reads on both when absent and for "False"; only the "0" it stores when turned
        // off reads as off.
        row("Highlight absent", Pref::Highlight.key, "", [](const P& p) { return p.get(Pref::Highlight); });
        row("Highlight foreign", Pref::Highlight.key, "False", [](const P& p) { return p.get(Pref::Highlight); });
        row("ReopenSession off when absent", Pref::ReopenSession.key, "",
            [](const P& p) { return !p.get(Pref::ReopenSession); });
        row("ReopenSession only 1", Pref::ReopenSession.key, "True",
            [](const P& p) { return !p.get(Pref::ReopenSession); });
        // FontBold and MDITop are on only for the exact word "True": "1" and lower-case "true"
        // both read as off.
        row("FontBold only True", Pref::FontBold.key, "1", [](const P& p) { return !p.get(Pref::FontBold); });
        row("MDITop lower case", Pref::MDITop.key, "true", [](const P& p) { return !p.get(Pref::MDITop); });
        // FontS and ColorS are on whenever the key holds any word, even "0", and off only when the
        // key is absent.
        row("FontS any word chooses", Pref::FontS.key, "0", [](const P& p) { return p.get(Pref::FontS); });
        row("FontS absent", Pref::FontS.key, "", [](const P& p) { return !p.get(Pref::FontS); });
        row("ColorS any word chooses", Pref::ColorS.key, "True", [](const P& p) { return p.get(Pref::ColorS); });
        // An absent trim reads as 20, whereas a word with no leading digits reads as 0.
        row("Trim absent means 20", Pref::Trim.key, "", [](const P& p) { return p.get(Pref::Trim) == 20; });
        row("ClassicTrim absent means 20", Pref::ClassicTrim.key, "",
            [](const P& p) { return p.get(Pref::ClassicTrim) == 20; });
        row("Trim letters read as 0", Pref::Trim.key, "abc", [](const P& p) { return p.get(Pref::Trim) == 0; });
        // Numbers are parsed leniently. Leading digits are taken ("12abc" is 12), a minus sign is
        // kept, a fraction is rounded to nearest (10.6 becomes 11), and a value beyond int is
        // clamped to std::numeric_limits<int>::max().
        row("Trim leading number", Pref::Trim.key, "12abc", [](const P& p) { return p.get(Pref::Trim) == 12; });
        row("Trim negative kept", Pref::Trim.key, "-4", [](const P& p) { return p.get(Pref::Trim) == -4; });
        row("Trim rounded", Pref::ClassicTrim.key, "10.6", [](const P& p) { return p.get(Pref::ClassicTrim) == 11; });
        row("Trim huge is held in range", Pref::Trim.key, "99999999999999999999",
            [](const P& p) { return p.get(Pref::Trim) == std::numeric_limits<int>::max(); });
        // FontSize keeps fractions, and reads 0 when absent or when the word is not a number.
        row("FontSize fraction", Pref::FontSize.key, "10.5", [](const P& p) { return p.get(Pref::FontSize) == 10.5; });
        row("FontSize absent", Pref::FontSize.key, "", [](const P& p) { return p.get(Pref::FontSize) == 0; });
        row("FontSize word", Pref::FontSize.key, "big", [](const P& p) { return p.get(Pref::FontSize) == 0; });
        // A colour that is absent or not a number reads as no colour, which tests false.
        row("MDIColor word", Pref::MDIColor.key, "blue", [](const P& p) { return !p.get(Pref::MDIColor); });
        row("CogColor absent", Pref::CogColor.key, "", [](const P& p) { return !p.get(Pref::CogColor); });
        // 2147483663 is 0x8000000F: the top bit is dropped, and the low byte 0x0F gives red 15.
        row("FontColor system colour bits masked", Pref::FontColor.key, "2147483663", [](const P& p) {
            return p.get(Pref::FontColor) == Rgb{15, 0, 0};
        });
        // 1122867 is 0x112233: the low byte 0x33 is red, 0x22 is green and 0x11 is blue.
        row("CogColor each byte", Pref::CogColor.key, "1122867", [](const P& p) {
            return p.get(Pref::CogColor) == Rgb{0x33, 0x22, 0x11};
        });
    }
    void readsStoredWords()
    {
        QFETCH(QString, key);
        QFETCH(QString, word);
        QFETCH(ReadBack, reads);
        SettingsStore store;
        // An empty word leaves the key out entirely, which is how the absent rows are built.
        if (!word.isEmpty())
            QVERIFY(store.SaveMiscNow(key, word));
        // The Preferences is built only after the word is saved, and reads through the same store.
        QVERIFY(reads(Preferences(store)));
    }

    // Another instance's write is seen at the next read: nothing is kept.
    void readsWhatOthersWrote()
    {
        SettingsStore store;
        Preferences preferences(store);
        QCOMPARE(preferences.get(Pref::ViewStyle), Preferences::ViewStyle::Unset);
        // A separate SettingsStore object writes the word directly, and the existing Preferences
        // sees it without being rebuilt.
        QVERIFY(SettingsStore().SaveMiscNow(Pref::ViewStyle.key, QStringLiteral("Classic")));
        QCOMPARE(preferences.get(Pref::ViewStyle), Preferences::ViewStyle::Classic);
    }

    // The last session's cogs: written and read back in order, a shorter list leaving nothing
    // of the longer one behind, damaged entries read as harmlessly as they can.
    void lastSessionRoundTrip()
    {
        using P = Preferences;
        SettingsStore store;
        Preferences preferences(store);
        // With nothing stored, the session list is empty.
        QVERIFY(preferences.lastSession().isEmpty());
        // The first path has a blank and the third carries its own quote marks, to show both
        // survive the round trip unaltered.
        const QList<P::SessionCog> three{{QStringLiteral("/cogs/a b.cog"), 0}, {QStringLiteral("/cogs/door.cog"), 41},
            {QStringLiteral("\"/cogs/quoted.cog\""), 7}};
        preferences.setLastSession(three);
        // setLastSession is not on disk until the flush.
        QVERIFY(SettingsStore::flush());
        QCOMPARE(Preferences(store).lastSession(), three);
        QCOMPARE(store.get(SessionKey::Section, QStringLiteral("Line2")), QStringLiteral("42"));
        // Writing a one-cog list must also clear the longer list's entries, so File3 is gone after
        // the flush.
        preferences.setLastSession({three.at(1)});
        QVERIFY(SettingsStore::flush());
        QCOMPARE(preferences.lastSession(), QList<P::SessionCog>{three.at(1)});
        QCOMPARE(store.get(SessionKey::Section, QStringLiteral("File3")), QString());
        // A line that is not a number reads as 0, while the file name is kept.
        QVERIFY(store.write(SessionKey::Section, SessionKey::line(0), QStringLiteral("x")));
        const QList<P::SessionCog> lineLost{{three.at(1).file, 0}};
        QCOMPARE(preferences.lastSession(), lineLost);
        // A count that is not a number makes the whole list read as empty.
        QVERIFY(store.write(SessionKey::Section, SessionKey::Count, QStringLiteral("many")));
        QVERIFY(preferences.lastSession().isEmpty());
        // Nothing of it lands in section Misc.
        QCOMPARE(store.GetMisc(QStringLiteral("File1")), QString());
    }

    // A write the store refuses reports false, changes nothing and tells of no change.
    void failedWriteTellsNoChange()
    {
        SettingsStore store;
        Preferences preferences(store);
        // The first write succeeds, giving a known value that the refused write must leave
        // untouched.
        QVERIFY(preferences.set(Pref::ViewStyle, Preferences::ViewStyle::MDI));
        // The current folder is kept so the location can be restored afterwards.
        const QString folder = QFileInfo(SettingsStore::fileName()).absolutePath();
        // A settings folder under a plain file can be made by nobody, root included.
        SettingsStore::setLocation(environment_->write(QStringLiteral("plain"), "x") + QStringLiteral("/config"));
        QSignalSpy changes(&preferences, &Preferences::changed);
        // The write goes to a settings folder under a plain file, which cannot be created, so the
        // store refuses it.
        const bool written = preferences.set(Pref::ViewStyle, Preferences::ViewStyle::Classic);
        // The location is restored before any check, because a failing QVERIFY returns at once and
        // would otherwise skip the restore.
        SettingsStore::setLocation(folder);
        QVERIFY(!written);
        QCOMPARE(changes.count(), 0);
        // Reading through the restored location still gives MDI, so nothing of the refused write
        // took effect.
        QCOMPARE(preferences.get(Pref::ViewStyle), Preferences::ViewStyle::MDI);
    }

private:
    // Created in init and reset in cleanup, so it spans exactly one test row.
    std::unique_ptr<TestEnvironment> environment_;
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
