#include "TestEnvironment.h"

#include "core/Preferences.h"
#include "core/SettingsStore.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Write = std::function<void(Preferences&)>;
using ReadBack = std::function<bool(const Preferences&)>;
using Item = Preferences::Item;
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(ReadBack)

namespace {

// The lines of the settings file, sorted, so that the keys of one write compare in any order.
QList<QByteArray> storedLines()
{
    SettingsStore::flush();
    QList<QByteArray> lines = TestEnvironment::read(SettingsStore::fileName()).split('\n');
    lines.removeAll(QByteArray());
    std::sort(lines.begin(), lines.end());
    return lines;
}

QList<QByteArray> sorted(QList<QByteArray> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

}

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void init() { environment_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment_.reset(); }

    // Each key written through its setter holds exactly the word the program has always stored,
    // reads back as what was written, and tells of the change once.
    void storesEachKeyWithItsWord_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<Item>("item");
        QTest::addColumn<ReadBack>("readBack");
        using P = Preferences;
        auto row = [](const char* name, Write write, QList<QByteArray> lines, Item item, ReadBack readBack) {
            QTest::newRow(name) << write << lines << item << readBack;
        };
        row(
            "ViewStyle MDI", [](P& p) { QVERIFY(p.setViewStyle(P::ViewStyle::MDI)); }, {"ViewStyle=MDI"},
            Item::ViewStyle, [](const P& p) { return p.viewStyle() == P::ViewStyle::MDI; });
        row(
            "ViewStyle Classic", [](P& p) { QVERIFY(p.setViewStyle(P::ViewStyle::Classic)); }, {"ViewStyle=Classic"},
            Item::ViewStyle, [](const P& p) { return p.viewStyle() == P::ViewStyle::Classic; });
        row(
            "Multi on", [](P& p) { QVERIFY(p.setMulti(true)); }, {"Multi=1"}, Item::Multi,
            [](const P& p) { return p.multi(); });
        row(
            "Multi off", [](P& p) { QVERIFY(p.setMulti(false)); }, {"Multi=0"}, Item::Multi,
            [](const P& p) { return !p.multi(); });
        row(
            "ErrorStyle StatusBar", [](P& p) { QVERIFY(p.setErrorStyle(P::ErrorStyle::StatusBar)); },
            {"ErrorStyle=StatusBar"}, Item::ErrorStyle,
            [](const P& p) { return p.errorStyle() == P::ErrorStyle::StatusBar; });
        row(
            "ErrorStyle MessageBox", [](P& p) { QVERIFY(p.setErrorStyle(P::ErrorStyle::MessageBox)); },
            {"ErrorStyle=MessageBox"}, Item::ErrorStyle,
            [](const P& p) { return p.errorStyle() == P::ErrorStyle::MessageBox; });
        row(
            "ErrorStyle None", [](P& p) { QVERIFY(p.setErrorStyle(P::ErrorStyle::None)); }, {"ErrorStyle=None"},
            Item::ErrorStyle, [](const P& p) { return p.errorStyle() == P::ErrorStyle::None; });
        row(
            "ErrorContent Profane", [](P& p) { QVERIFY(p.setErrorContent(P::ErrorContent::Profane)); },
            {"ErrorContent=Profane"}, Item::ErrorContent,
            [](const P& p) { return p.errorContent() == P::ErrorContent::Profane; });
        row(
            "ErrorContent Family", [](P& p) { QVERIFY(p.setErrorContent(P::ErrorContent::Family)); },
            {"ErrorContent=Family"}, Item::ErrorContent,
            [](const P& p) { return p.errorContent() == P::ErrorContent::Family; });
        row(
            "MDIStartup NewCog", [](P& p) { QVERIFY(p.setMdiStartup(P::Startup::NewCog)); }, {"MDIStartup=NewCog"},
            Item::MDIStartup, [](const P& p) { return p.mdiStartup() == P::Startup::NewCog; });
        row(
            "MDIStartup Nothing", [](P& p) { QVERIFY(p.setMdiStartup(P::Startup::Nothing)); }, {"MDIStartup=Nothing"},
            Item::MDIStartup, [](const P& p) { return p.mdiStartup() == P::Startup::Nothing; });
        row(
            "ClassicStartup NewCog", [](P& p) { QVERIFY(p.setClassicStartup(P::Startup::NewCog)); },
            {"ClassicStartup=NewCog"}, Item::ClassicStartup,
            [](const P& p) { return p.classicStartup() == P::Startup::NewCog; });
        row(
            "ClassicStartup Nothing", [](P& p) { QVERIFY(p.setClassicStartup(P::Startup::Nothing)); },
            {"ClassicStartup=Nothing"}, Item::ClassicStartup,
            [](const P& p) { return p.classicStartup() == P::Startup::Nothing; });
        row(
            "MDINewFile Blank", [](P& p) { QVERIFY(p.setMdiNewFile(P::NewFile::Blank)); }, {"MDINewFile=Blank"},
            Item::MDINewFile, [](const P& p) { return p.mdiNewFile() == P::NewFile::Blank; });
        row(
            "MDINewFile Preset", [](P& p) { QVERIFY(p.setMdiNewFile(P::NewFile::Preset)); }, {"MDINewFile=Preset"},
            Item::MDINewFile, [](const P& p) { return p.mdiNewFile() == P::NewFile::Preset; });
        row(
            "ClassicNewFile Blank", [](P& p) { QVERIFY(p.setClassicNewFile(P::NewFile::Blank)); },
            {"ClassicNewFile=Blank"}, Item::ClassicNewFile,
            [](const P& p) { return p.classicNewFile() == P::NewFile::Blank; });
        row(
            "ClassicNewFile Preset", [](P& p) { QVERIFY(p.setClassicNewFile(P::NewFile::Preset)); },
            {"ClassicNewFile=Preset"}, Item::ClassicNewFile,
            [](const P& p) { return p.classicNewFile() == P::NewFile::Preset; });
        row(
            "MDIJKSave None", [](P& p) { QVERIFY(p.setMdiJKSave(P::FrameJKSave::None)); }, {"MDIJKSave=None"},
            Item::MDIJKSave, [](const P& p) { return p.mdiJKSave() == P::FrameJKSave::None; });
        row(
            "MDIJKSave Current", [](P& p) { QVERIFY(p.setMdiJKSave(P::FrameJKSave::Current)); }, {"MDIJKSave=Current"},
            Item::MDIJKSave, [](const P& p) { return p.mdiJKSave() == P::FrameJKSave::Current; });
        row(
            "MDIJKSave All", [](P& p) { QVERIFY(p.setMdiJKSave(P::FrameJKSave::All)); }, {"MDIJKSave=All"},
            Item::MDIJKSave, [](const P& p) { return p.mdiJKSave() == P::FrameJKSave::All; });
        row(
            "ClassicJKSave None", [](P& p) { QVERIFY(p.setClassicJKSave(P::ClassicJKSave::None)); },
            {"ClassicJKSave=None"}, Item::ClassicJKSave,
            [](const P& p) { return p.classicJKSave() == P::ClassicJKSave::None; });
        row(
            "ClassicJKSave Save", [](P& p) { QVERIFY(p.setClassicJKSave(P::ClassicJKSave::Save)); },
            {"ClassicJKSave=Save"}, Item::ClassicJKSave,
            [](const P& p) { return p.classicJKSave() == P::ClassicJKSave::Save; });
        row(
            "CheckGame JK", [](P& p) { QVERIFY(p.setCheckGame(coglang::GameChoice::JediKnight)); }, {"CheckGame=JK"},
            Item::CheckGame, [](const P& p) { return p.checkGame() == coglang::GameChoice::JediKnight; });
        row(
            "CheckGame MotS", [](P& p) { QVERIFY(p.setCheckGame(coglang::GameChoice::MysteriesOfTheSith)); },
            {"CheckGame=MotS"}, Item::CheckGame,
            [](const P& p) { return p.checkGame() == coglang::GameChoice::MysteriesOfTheSith; });
        row(
            "CheckGame Detect", [](P& p) { QVERIFY(p.setCheckGame(coglang::GameChoice::Detect)); },
            {"CheckGame=Detect"}, Item::CheckGame,
            [](const P& p) { return p.checkGame() == coglang::GameChoice::Detect; });
        row(
            "Highlight off", [](P& p) { QVERIFY(p.setHighlight(false)); }, {"Highlight=0"}, Item::Highlight,
            [](const P& p) { return !p.highlight(); });
        row(
            "Highlight on", [](P& p) { QVERIFY(p.setHighlight(true)); }, {"Highlight=1"}, Item::Highlight,
            [](const P& p) { return p.highlight(); });
        row(
            "LineNumbers off", [](P& p) { QVERIFY(p.setLineNumbers(false)); }, {"LineNumbers=0"}, Item::LineNumbers,
            [](const P& p) { return !p.lineNumbers(); });
        row(
            "CallTips off", [](P& p) { QVERIFY(p.setCallTips(false)); }, {"CallTips=0"}, Item::CallTips,
            [](const P& p) { return !p.callTips(); });
        row(
            "Completion off", [](P& p) { QVERIFY(p.setCompletion(false)); }, {"Completion=0"}, Item::Completion,
            [](const P& p) { return !p.completion(); });
        row(
            "ReopenSession on", [](P& p) { QVERIFY(p.setReopenSession(true)); }, {"ReopenSession=1"},
            Item::ReopenSession, [](const P& p) { return p.reopenSession(); });
        row(
            "ReopenSession off", [](P& p) { QVERIFY(p.setReopenSession(false)); }, {"ReopenSession=0"},
            Item::ReopenSession, [](const P& p) { return !p.reopenSession(); });
        row(
            "Preset", [](P& p) { QVERIFY(p.setPreset(QStringLiteral("/cogs/preset.cog"))); },
            {"Preset=/cogs/preset.cog"}, Item::Preset,
            [](const P& p) { return p.preset() == QLatin1String("/cogs/preset.cog"); });
        row(
            "JK", [](P& p) { QVERIFY(p.setJK(QStringLiteral("/games/jk/JK.EXE"))); }, {"JK=/games/jk/JK.EXE"}, Item::JK,
            [](const P& p) { return p.jk() == QLatin1String("/games/jk/JK.EXE"); });
        row(
            "Parsec", [](P& p) { QVERIFY(p.setParsec(QStringLiteral("/opt/parsec"))); }, {"Parsec=/opt/parsec"},
            Item::Parsec, [](const P& p) { return p.parsec() == QLatin1String("/opt/parsec"); });
        row(
            "MDIWindowTitle", [](P& p) { QVERIFY(p.setMdiWindowTitle(QStringLiteral("My Cogs"))); },
            {"MDIWindowTitle=My Cogs"}, Item::MDIWindowTitle,
            [](const P& p) { return p.mdiWindowTitle() == QLatin1String("My Cogs"); });
        row(
            "Trim", [](P& p) { QVERIFY(p.setTrim(QStringLiteral("35"))); }, {"Trim=35"}, Item::Trim,
            [](const P& p) { return p.trim() == QLatin1String("35"); });
        row(
            "ClassicTrim", [](P& p) { QVERIFY(p.setClassicTrim(QStringLiteral("10"))); }, {"ClassicTrim=10"},
            Item::ClassicTrim, [](const P& p) { return p.classicTrim() == QLatin1String("10"); });
        row(
            "Caution off", [](P& p) { p.setCaution(false); }, {"Caution=0"}, Item::Caution,
            [](const P& p) { return !p.caution(); });
        row(
            "Caution on", [](P& p) { p.setCaution(true); }, {"Caution=1"}, Item::Caution,
            [](const P& p) { return p.caution(); });
        row(
            "OnTop on", [](P& p) { p.setOnTop(true); }, {"OnTop=1"}, Item::OnTop, [](const P& p) { return p.onTop(); });
        row(
            "OnTop off", [](P& p) { p.setOnTop(false); }, {"OnTop=0"}, Item::OnTop,
            [](const P& p) { return !p.onTop(); });
        row(
            "Clear on", [](P& p) { p.setClear(true); }, {"Clear=1"}, Item::Clear, [](const P& p) { return p.clear(); });
        row(
            "MDITop on", [](P& p) { p.setMdiTop(true); }, {"MDITop=True"}, Item::MDITop,
            [](const P& p) { return p.mdiTop(); });
        row(
            "MDITop off", [](P& p) { p.setMdiTop(false); }, {"MDITop=False"}, Item::MDITop,
            [](const P& p) { return !p.mdiTop(); });
        row(
            "ClassicTop on", [](P& p) { p.setClassicTop(true); }, {"ClassicTop=True"}, Item::ClassicTop,
            [](const P& p) { return p.classicTop(); });
        row(
            "RecentFile3", [](P& p) { p.setRecentFile(3, QStringLiteral("/cogs/a b.cog")); },
            {"RecentFile3=/cogs/a b.cog"}, Item::RecentFiles,
            [](const P& p) { return p.recentFile(3) == QLatin1String("/cogs/a b.cog") && p.recentFile(0).isEmpty(); });
        row(
            "MDIColor", [](P& p) { p.setMdiColor(QStringLiteral("16711680")); }, {"MDIColor=16711680"}, Item::MDIColor,
            [](const P& p) { return p.mdiColor() == QLatin1String("16711680"); });
        row(
            "cog font", [](P& p) { p.setCogFont(QStringLiteral("Mono"), QStringLiteral("10.5"), true, false); },
            {"FontS=1", "Font=Mono", "FontSize=10.5", "FontBold=True", "FontItalics=False"}, Item::Font,
            [](const P& p) {
                return p.cogFontChosen() && p.font() == QLatin1String("Mono") && p.fontSize() == QLatin1String("10.5")
                    && p.fontBold() && !p.fontItalics();
            });
        row(
            "cog colour", [](P& p) { p.setCogColor(QStringLiteral("255")); }, {"ColorS=1", "CogColor=255"},
            Item::CogColor, [](const P& p) { return p.cogColorChosen() && p.cogColor() == QLatin1String("255"); });
        row(
            "font colour", [](P& p) { p.setFontColor(QStringLiteral("65280")); }, {"FontColorS=1", "FontColor=65280"},
            Item::FontColor, [](const P& p) { return p.fontColorChosen() && p.fontColor() == QLatin1String("65280"); });
    }
    void storesEachKeyWithItsWord()
    {
        QFETCH(Write, write);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(Item, item);
        QFETCH(ReadBack, readBack);
        SettingsStore store;
        Preferences preferences(store);
        QSignalSpy changes(&preferences, &Preferences::changed);

        write(preferences);
        QVERIFY(readBack(preferences));
        QVERIFY(readBack(Preferences(store)));
        QCOMPARE(changes.count(), lines.size());
        bool toldOfItem = false;
        for (const auto& change : std::as_const(changes))
            toldOfItem = toldOfItem || change.at(0).value<Item>() == item;
        QVERIFY(toldOfItem);
        QCOMPARE(storedLines(), sorted(QList<QByteArray>{"[Misc]"} + lines));

        // The same value again changes no word: no signal, no other byte.
        write(preferences);
        QCOMPARE(changes.count(), lines.size());
        QCOMPARE(storedLines(), sorted(QList<QByteArray>{"[Misc]"} + lines));
    }

    // Words the program reads: absent and foreign words keep apart from every choice.
    void readsStoredWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("word");
        QTest::addColumn<ReadBack>("reads");
        using P = Preferences;
        auto row = [](const char* name, const QString& key, const char* word, ReadBack reads) {
            QTest::newRow(name) << key << QString::fromLatin1(word) << reads;
        };
        row("ViewStyle absent", Key::ViewStyle, "", [](const P& p) { return p.viewStyle() == P::ViewStyle::Unset; });
        row("ViewStyle lower case", Key::ViewStyle, "mdi", [](const P& p) {
            return p.viewStyle() == P::ViewStyle::Unknown && p.storedWord(Item::ViewStyle) == "mdi";
        });
        row("ErrorStyle absent", Key::ErrorStyle, "",
            [](const P& p) { return p.errorStyle() == P::ErrorStyle::Unset; });
        row("ErrorStyle foreign", Key::ErrorStyle, "Popup",
            [](const P& p) { return p.errorStyle() == P::ErrorStyle::Unknown; });
        row("ErrorContent absent", Key::ErrorContent, "",
            [](const P& p) { return p.errorContent() == P::ErrorContent::Unset; });
        row("MDIJKSave foreign", Key::MDIJKSave, "Some",
            [](const P& p) { return p.mdiJKSave() == P::FrameJKSave::Unknown; });
        row("CheckGame foreign detects", Key::CheckGame, "jk",
            [](const P& p) { return p.checkGame() == coglang::GameChoice::Detect; });
        row("Multi only 1", Key::Multi, "True", [](const P& p) { return !p.multi(); });
        row("Caution on unless 0", Key::Caution, "no", [](const P& p) { return p.caution(); });
        row("Caution absent", Key::Caution, "", [](const P& p) { return p.caution(); });
        row("Caution 0", Key::Caution, "0", [](const P& p) { return !p.caution(); });
        row("OnTop only 1", Key::OnTop, "True", [](const P& p) { return !p.onTop(); });
        row("Highlight absent", Key::Highlight, "", [](const P& p) { return p.highlight(); });
        row("Highlight foreign", Key::Highlight, "False", [](const P& p) { return p.highlight(); });
        row("ReopenSession off when absent", Key::ReopenSession, "", [](const P& p) { return !p.reopenSession(); });
        row("ReopenSession only 1", Key::ReopenSession, "True", [](const P& p) { return !p.reopenSession(); });
        row("FontBold only True", Key::FontBold, "1", [](const P& p) { return !p.fontBold(); });
        row("MDITop lower case", Key::MDITop, "true", [](const P& p) { return !p.mdiTop(); });
        row("FontS any word chooses", Key::FontS, "0", [](const P& p) { return p.cogFontChosen(); });
    }
    void readsStoredWords()
    {
        QFETCH(QString, key);
        QFETCH(QString, word);
        QFETCH(ReadBack, reads);
        SettingsStore store;
        if (!word.isEmpty())
            QVERIFY(store.SaveMiscNow(key, word));
        QVERIFY(reads(Preferences(store)));
    }

    // Another instance's write is seen at the next read: nothing is kept.
    void readsWhatOthersWrote()
    {
        SettingsStore store;
        Preferences preferences(store);
        QCOMPARE(preferences.viewStyle(), Preferences::ViewStyle::Unset);
        QVERIFY(SettingsStore().SaveMiscNow(Key::ViewStyle, QStringLiteral("Classic")));
        QCOMPARE(preferences.viewStyle(), Preferences::ViewStyle::Classic);
    }

    // The last session's cogs: written and read back in order, a shorter list leaving nothing
    // of the longer one behind, damaged entries read as harmlessly as they can.
    void lastSessionRoundTrip()
    {
        using P = Preferences;
        SettingsStore store;
        Preferences preferences(store);
        QVERIFY(preferences.lastSession().isEmpty());
        const QList<P::SessionCog> three{{QStringLiteral("/cogs/a b.cog"), 0}, {QStringLiteral("/cogs/door.cog"), 41},
            {QStringLiteral("\"/cogs/quoted.cog\""), 7}};
        preferences.setLastSession(three);
        QVERIFY(SettingsStore::flush());
        QCOMPARE(Preferences(store).lastSession(), three);
        QCOMPARE(store.get(SessionKey::Section, QStringLiteral("Line2")), QStringLiteral("42"));
        preferences.setLastSession({three.at(1)});
        QVERIFY(SettingsStore::flush());
        QCOMPARE(preferences.lastSession(), QList<P::SessionCog>{three.at(1)});
        QCOMPARE(store.get(SessionKey::Section, QStringLiteral("File3")), QString());
        QVERIFY(store.write(SessionKey::Section, SessionKey::line(0), QStringLiteral("x")));
        const QList<P::SessionCog> lineLost{{three.at(1).file, 0}};
        QCOMPARE(preferences.lastSession(), lineLost);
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
        QVERIFY(preferences.setViewStyle(Preferences::ViewStyle::MDI));
        const QString folder = QFileInfo(SettingsStore::fileName()).absolutePath();
        // A settings folder under a plain file can be made by nobody, root included.
        SettingsStore::setLocation(environment_->write(QStringLiteral("plain"), "x") + QStringLiteral("/config"));
        QSignalSpy changes(&preferences, &Preferences::changed);
        const bool written = preferences.setViewStyle(Preferences::ViewStyle::Classic);
        SettingsStore::setLocation(folder);
        QVERIFY(!written);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(preferences.viewStyle(), Preferences::ViewStyle::MDI);
    }

private:
    std::unique_ptr<TestEnvironment> environment_;
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
