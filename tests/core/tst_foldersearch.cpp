/*
 * Tests FolderSearch, which searches the .cog files of a folder, optionally with its subfolders,
 * for a Search::Query and returns a Result of hits, files passed over and counts. Each test builds
 * files in a TestEnvironment folder or uses the test data cogs, runs a search, and compares the
 * hits as text lines made by described(), so file order, line numbers, offsets and the simplified
 * line shown are all checked at once. Several tests also pass open cog texts keyed by path, which
 * the search uses in place of those files, and one passes a Listener that stops the search early.
 */
#include "AsOrdinaryUser.h"
#include "NativeNames.h"
#include "TestEnvironment.h"

#include "core/CogText.h"
#include "core/FolderSearch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

// Lets Search::Match be stored in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Search::Match)

namespace {

// Every hit as "file:line:start:length text", the file relative to the folder.
QStringList described(const FolderSearch::Result& result, const QString& folder)
{
    QStringList lines;
    for (const FolderSearch::Hit& hit : result.hits)
        lines.append(QStringLiteral("%1:%2:%3:%4 %5")
                         .arg(QDir(folder).relativeFilePath(hit.file))
                         .arg(hit.line)
                         .arg(hit.start)
                         .arg(hit.length)
                         .arg(hit.lineText));
    return lines;
}

// Every file passed over as "shown reason".
QStringList passedOver(const FolderSearch::Result& result)
{
    // why is written as its number, so expected lines build it with int(FolderSearch::Skip::...)
    // rather than a name.
    QStringList lines;
    for (const FolderSearch::Skipped& skipped : result.skipped)
        lines.append(QStringLiteral("%1 %2").arg(skipped.shown).arg(int(skipped.why)));
    return lines;
}

// Says stop once so many cogs were searched or passed over.
class StopAfter : public FolderSearch::Listener {
public:
    explicit StopAfter(int files)
        : files_(files)
    {
    }
    // True once filesDone reaches the limit; with a limit of 1, the first file is searched and the
    // search stops before the second, as stopsWhenAsked expects.
    bool stopped() const override { return result.filesDone >= files_; }
    // Merges each part the search hands over into one Result, so the test reads the same fields it
    // would read from run()'s return value.
    void add(FolderSearch::Result&& part) override { result.add(part); }
    FolderSearch::Result result;

private:
    // The number of files done after which stopped() starts returning true.
    int files_;
};

}

// Find in Files: the .cog files of a folder, searched as Find searches a cog.
class TestFolderSearch : public QObject {
    Q_OBJECT
private slots:
    // The real cogs of the test data against a reference that reads them line by line and counts
    // with a regular expression: the same files, lines and numbers of matches.
    void realCogs_data()
    {
        // Each row pairs a search with a match mode; the reference pattern in realCogs is built
        // from both.
        QTest::addColumn<QString>("search");
        QTest::addColumn<Search::Match>("match");
        QTest::newRow("sleep anywhere") << "sleep" << Search::Match::Anywhere;
        // Uppercase, to check that the search ignores case just as the reference pattern does.
        QTest::newRow("sleep as a word") << "SLEEP" << Search::Match::WholeWord;
        QTest::newRow("player as a word") << "player" << Search::Match::WholeWord;
        // Contains a parenthesis, which must be matched literally by both the search and the
        // escaped reference pattern.
        QTest::newRow("a call with its parenthesis") << "SetTimer(" << Search::Match::Anywhere;
        QTest::newRow("flags") << "flags" << Search::Match::WholeWord;
    }
    void realCogs()
    {
        QFETCH(QString, search);
        QFETCH(Search::Match, match);
        const QString folder = TestData::path(QStringLiteral("cogs"));
        // The false argument keeps the search to this folder, and the reference below lists only
        // this folder's files too.
        const FolderSearch::Result result = FolderSearch(folder, {search, match}, false).run();
        QCOMPARE(result.folderProblem, FolderSearch::FolderProblem::None);
        // Every test data cog must be read, or the file counts below would disagree with the
        // reference.
        QVERIFY(result.skipped.isEmpty());

        // Escaped so that characters such as ( are literal in the reference pattern.
        const QString escaped = QRegularExpression::escape(search);
        // Whole words are matched with lookarounds, which allow no word character just before or
        // after the match; with Unicode properties, \w also covers letters beyond ASCII and the
        // underscore, so sleep_1 does not contain the word sleep.
        const QRegularExpression pattern(
            match == Search::Match::WholeWord ? QStringLiteral("(?<!\\w)%1(?!\\w)").arg(escaped) : escaped,
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        QStringList expected;
        int files = 0;
        int matchedFiles = 0;
        // Sorted by name with case ignored, the order in which FolderSearch must report its hits.
        QDir cogs(folder, QStringLiteral("*.cog"), QDir::Name | QDir::IgnoreCase, QDir::Files);
        for (const QString& name : cogs.entryList()) {
            ++files;
            // Splits on \r\n before a lone \r or \n, so a CRLF counts as one break and line
            // numbers stay 1-based, as the search counts them.
            const QStringList lines = QString::fromLatin1(TestData::bytes(QStringLiteral("cogs/") + name))
                                          .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            bool matched = false;
            for (int i = 0; i < lines.size(); ++i) {
                auto found = pattern.globalMatch(lines.at(i));
                while (found.hasNext()) {
                    found.next();
                    // One entry per match, so a line with two matches appears twice, just as
                    // FolderSearch gives one hit per match.
                    expected.append(QStringLiteral("%1:%2").arg(name).arg(i + 1));
                    matched = true;
                }
            }
            matchedFiles += matched ? 1 : 0;
        }
        QStringList hits;
        for (const FolderSearch::Hit& hit : result.hits) {
            hits.append(QStringLiteral("%1:%2").arg(QFileInfo(hit.file).fileName()).arg(hit.line));
            // A case-insensitive match never changes length here, so each hit is exactly as long
            // as the search.
            QCOMPARE(hit.length, search.size());
            QVERIFY2(hit.lineText.contains(search, Qt::CaseInsensitive), qPrintable(hit.lineText));
            // The shown line must already be simplified: no leading or trailing blanks, and single
            // blanks inside.
            QCOMPARE(hit.lineText, hit.lineText.simplified());
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(hits, expected);
        // With nothing passed over, every cog found was searched and done.
        QCOMPARE(result.filesSearched, files);
        QCOMPARE(result.filesFound, files);
        QCOMPARE(result.filesDone, files);
        QCOMPARE(result.filesMatched, matchedFiles);
        QCOMPARE(result.matches, qsizetype(expected.size()));
        QVERIFY(!result.truncated());

        // Open, every cog is searched in its text: the same hits.
        QHash<QString, QString> open;
        // Keyed by the same paths the search reports for the files, so each open text replaces its
        // file; decodeCog turns the bytes into the text compared here.
        for (const QString& name : cogs.entryList())
            open.insert(cogs.filePath(name), decodeCog(TestData::bytes(QStringLiteral("cogs/") + name)).text);
        // Compared as described lines, so hits, offsets and shown text must all agree between the
        // file and the open text.
        QCOMPARE(
            described(FolderSearch(folder, {search, match}, false, open).run(), folder), described(result, folder));
    }

    // A cog is searched alike in its file's bytes and, open, in its text: the same hits. Whole words
    // end at the letters of the cog's code page too (\xe9 is \u00e9, \x8a is \u0160).
    void fileAndOpenTextAgree_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("search");
        QTest::addColumn<Search::Match>("match");
        QTest::addColumn<QStringList>("hits");
        // Four lines ending in CRLF, CRLF, a lone CR and nothing; as whole words, \xe9sleep,
        // sleep\xe9 and \x8asleep have a letter beside them and sleep_1 has an underscore, so none
        // of them count.
        const QByteArray letters = "\xe9sleep sleep\xe9\r\n(SLEEP) \x8asleep\rsleep_1 sleep\n\x80sleep";
        QTest::newRow("whole words beside letters") << letters << "sleep" << Search::Match::WholeWord
                                                    << QStringList({"a.cog:2:15:5 (SLEEP) \u0160sleep",
                                                           "a.cog:3:37:5 sleep_1 sleep", "a.cog:4:44:5 \u20acsleep"});
        QTest::newRow("anywhere") << letters << "SLEEP" << Search::Match::Anywhere
                                  << QStringList({"a.cog:1:1:5 \u00e9sleep sleep\u00e9",
                                         "a.cog:1:7:5 \u00e9sleep sleep\u00e9", "a.cog:2:15:5 (SLEEP) \u0160sleep",
                                         "a.cog:2:23:5 (SLEEP) \u0160sleep", "a.cog:3:29:5 sleep_1 sleep",
                                         "a.cog:3:37:5 sleep_1 sleep", "a.cog:4:44:5 \u20acsleep"});
        QTest::newRow("repeated letters, matches apart")
            << QByteArray("aaaaa\r\naaa") << "aa" << Search::Match::Anywhere
            << QStringList({"a.cog:1:0:2 aaaaa", "a.cog:1:2:2 aaaaa", "a.cog:2:6:2 aaa"});
        QTest::newRow("a search beyond ASCII") << letters << "\u00e9sleep" << Search::Match::WholeWord
                                               << QStringList({"a.cog:1:0:6 \u00e9sleep sleep\u00e9"});
    }
    void fileAndOpenTextAgree()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, search);
        QFETCH(Search::Match, match);
        QFETCH(QStringList, hits);
        // Each data row gets its own folder holding only a.cog.
        TestEnvironment environment;
        const QString file = environment.write(QStringLiteral("a.cog"), bytes);
        const Search::Query query{search, match};
        QCOMPARE(described(FolderSearch(environment.folder(), query, false).run(), environment.folder()), hits);
        // The open text is keyed by the path write() returned, the same path the search finds for
        // a.cog.
        const QHash<QString, QString> open{{file, decodeCog(bytes).text}};
        QCOMPARE(described(FolderSearch(environment.folder(), query, false, open).run(), environment.folder()), hits);
    }

    // Each hit's start is where the editor's text (one '\n' per line break) holds the match.
    void startsAreTheEditorsPositions()
    {
        TestEnvironment environment;
        const QString folder = environment.folder();
        environment.write(QStringLiteral("mixed.cog"), "a\rb sleep\r\nc\n\tSLEEP(1);\t# wait  here\r\n\x80 Sleep");
        const FolderSearch::Result result =
            FolderSearch(folder, {QStringLiteral("sleep"), Search::Match::Anywhere}, false).run();
        // Tabs and runs of blanks in the shown line are one blank each.
        QCOMPARE(described(result, folder),
            QStringList({"mixed.cog:2:4:5 b sleep", "mixed.cog:4:13:5 SLEEP(1); # wait here",
                QStringLiteral("mixed.cog:5:38:5 \u20ac Sleep")}));
    }

    // What a folder holds besides plain cogs, and the folder itself.
    void foldersAndFiles()
    {
        TestEnvironment environment;
        const QString folder = environment.folder();
        environment.write(QStringLiteral("b.cog"), "  door = 1;\r\n  SetDoor(door);\r\n");
        environment.write(QStringLiteral("A.COG"), "# doors\r\nthing door_1\r\n");
        // Not a .cog file, so it is neither searched nor listed as skipped.
        environment.write(QStringLiteral("notes.txt"), "door\r\n");
        // An empty cog is searched and counted but yields no hits.
        environment.write(QStringLiteral("empty.cog"), "");
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        // Reached only when subfolders are searched.
        environment.write(QStringLiteral("sub/deep.cog"), "door\r\n");
        // A named pipe with a .cog name, which must be listed as not a regular file.
        QVERIFY(::mkfifo(QFile::encodeName(environment.file(QStringLiteral("pipe.cog"))).constData(), 0600) == 0);
        // A link to a file that does not exist, which must be listed as unreadable.
        QVERIFY(QFile::link(environment.file(QStringLiteral("gone")), environment.file(QStringLiteral("gone.cog"))));
        // A sparse file just over the limit: no cog is that large.
        QFile large(environment.file(QStringLiteral("large.cog")));
        // resize leaves the file sparse, so MaxFileBytes + 1 bytes take little disk space, and one
        // byte over the limit is enough to list it as too large.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(FolderSearch::MaxFileBytes + 1));
        large.close();

        const Search::Query door{QStringLiteral("door"), Search::Match::WholeWord};
        FolderSearch::Result result = FolderSearch(folder, door, false).run();
        // A.COG holds doors and door_1, neither of them the whole word, so only b.cog matches.
        QCOMPARE(described(result, folder), QStringList({"b.cog:1:2:4 door = 1;", "b.cog:2:22:4 SetDoor(door);"}));
        QStringList skipped;
        // The skipped files come in name order: gone, large, pipe.
        for (const FolderSearch::Skipped& file : std::as_const(result.skipped))
            skipped.append(QStringLiteral("%1 %2").arg(QFileInfo(file.file).fileName()).arg(int(file.why)));
        QCOMPARE(skipped,
            QStringList({QStringLiteral("gone.cog %1").arg(int(FolderSearch::Skip::Unreadable)),
                QStringLiteral("large.cog %1").arg(int(FolderSearch::Skip::TooLarge)),
                QStringLiteral("pipe.cog %1").arg(int(FolderSearch::Skip::NotRegularFile))}));
        // A.COG, b.cog and empty.cog; notes.txt, sub/deep.cog and the three files passed over are
        // not counted.
        QCOMPARE(result.filesSearched, 3);
        QCOMPARE(result.filesMatched, 1);

        // With subfolders, sub/deep.cog follows the files of the top folder.
        result = FolderSearch(folder, door, true).run();
        QCOMPARE(described(result, folder),
            QStringList({"b.cog:1:2:4 door = 1;", "b.cog:2:22:4 SetDoor(door);", "sub/deep.cog:1:0:4 door"}));

        // Anywhere matches: A.COG's doors and door_1 give 2, and b.cog's door, SetDoor and door
        // give 3, so 5 matches in 2 files; A.COG sorts before b.cog because case is ignored.
        result = FolderSearch(folder, {QStringLiteral("door"), Search::Match::Anywhere}, false).run();
        QCOMPARE(result.hits.first().file, environment.file(QStringLiteral("A.COG")));
        QCOMPARE(result.matches, 5);
        QCOMPARE(result.filesMatched, 2);

        // A path that does not exist, a path to a file and an empty path each report the folder as
        // missing.
        for (const QString& missing :
            {environment.file(QStringLiteral("nowhere")), environment.file("b.cog"), QString()})
            QCOMPARE(FolderSearch(missing, door, false).run().folderProblem, FolderSearch::FolderProblem::Missing);
    }

    void unreadableFileAndFolder()
    {
        TestEnvironment environment;
        const QString folder = environment.folder();
        const QString locked = environment.write(QStringLiteral("locked.cog"), "door\r\n");
        const AsOrdinaryUser user(folder);
        QVERIFY(user.ready());
        // With all permissions cleared the file cannot be opened, and it is listed as unreadable
        // while the search still completes.
        QVERIFY(QFile::setPermissions(locked, {}));
        const Search::Query door{QStringLiteral("door"), Search::Match::Anywhere};
        const FolderSearch::Result result = FolderSearch(folder, door, false).run();
        QCOMPARE(result.skipped.size(), 1);
        QCOMPARE(result.skipped.first().why, FolderSearch::Skip::Unreadable);
        QVERIFY(QDir(folder).mkdir(QStringLiteral("closed")));
        const QString closed = environment.file(QStringLiteral("closed"));
        QVERIFY(QFile::setPermissions(closed, {}));
        // A folder that cannot be listed is reported through folderProblem, not as a skipped file.
        QCOMPARE(FolderSearch(closed, door, false).run().folderProblem, FolderSearch::FolderProblem::Unreadable);
        // A folder with no permissions cannot be entered even by its owner, so its rights are
        // given back before the test ends.
        QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // A name that is not UTF-8 (a cog from an archive made on Windows) is searched like any other,
    // listed readably, and its path opens the same file the way the editor opens one.
    void namesThatAreNotUtf8_data()
    {
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("the folder") << false << QStringList({"plain.cog", "\u00e9t\u00e9.cog"});
        QTest::newRow("and its subfolders")
            << true << QStringList({"caf\u00e9/porte.cog", "plain.cog", "\u00e9t\u00e9.cog"});
    }
    void namesThatAreNotUtf8()
    {
        QFETCH(bool, subfolders);
        QFETCH(QStringList, shown);
        TestEnvironment environment;
        const QByteArray folder = QFile::encodeName(environment.folder());
        NativeNames names;
        QVERIFY(names.file(folder + "/\351t\351.cog", "summer door\r\n"));
        QVERIFY(names.folder(folder + "/caf\351"));
        QVERIFY(names.file(folder + "/caf\351/porte.cog", "front door\r\n"));
        environment.write(QStringLiteral("plain.cog"), "plain door\r\n");

        const FolderSearch::Result result =
            FolderSearch(environment.folder(), {QStringLiteral("door"), Search::Match::Anywhere}, subfolders).run();
        QStringList listed;
        for (const FolderSearch::Hit& hit : result.hits) {
            listed.append(hit.shown);
            // Each hit's path must open the file it names, and the file must begin with the shown
            // line; these lines are ASCII, so toLatin1 gives their bytes.
            QVERIFY2(CogFile::readBytes(hit.file).bytes.startsWith(hit.lineText.toLatin1()), qPrintable(hit.file));
        }
        QCOMPARE(listed, shown);
        // One searched file per expected hit, since each of these cogs holds door once.
        QCOMPARE(result.filesSearched, int(shown.size()));
        QVERIFY(result.skipped.isEmpty());
    }

    // Subfolders that cannot be read are listed; folders reached through links are searched once,
    // a link back to a folder already searched (a loop among them) is listed.
    void foldersPassedOverAndLinks()
    {
        TestEnvironment environment;
        QDir top(environment.folder());
        QVERIFY(top.mkpath(QStringLiteral("search/closed")) && top.mkpath(QStringLiteral("search/sub"))
            && top.mkpath(QStringLiteral("elsewhere")));
        environment.write(QStringLiteral("search/a.cog"), "door\r\n");
        environment.write(QStringLiteral("search/closed/inside.cog"), "door\r\n");
        environment.write(QStringLiteral("elsewhere/far.cog"), "the door\r\n");
        const QString search = environment.file(QStringLiteral("search"));
        // linked and twice both lead to elsewhere; linked sorts first, so it is searched, and
        // twice is passed over as seen before.
        QVERIFY(QFile::link(QStringLiteral("../elsewhere"), search + QStringLiteral("/linked")));
        QVERIFY(QFile::link(QStringLiteral("../elsewhere"), search + QStringLiteral("/twice")));
        // loop points at the search folder itself and sub/back reaches it from below; both close a
        // loop and are listed rather than followed.
        QVERIFY(QFile::link(QStringLiteral("."), search + QStringLiteral("/loop")));
        QVERIFY(QFile::link(QStringLiteral(".."), search + QStringLiteral("/sub/back")));
        const AsOrdinaryUser user(environment.folder());
        QVERIFY(user.ready());
        // Cleared after the file inside was written, so closed exists but cannot be read.
        QVERIFY(QFile::setPermissions(search + QStringLiteral("/closed"), {}));

        const Search::Query door{QStringLiteral("door"), Search::Match::WholeWord};
        FolderSearch::Result result = FolderSearch(search, door, true).run();
        // A hit under a link is shown by the link's path, linked/far.cog, not by elsewhere;
        // far.cog's door is at 4, after "the ".
        QCOMPARE(described(result, search), QStringList({"a.cog:1:0:4 door", "linked/far.cog:1:4:4 the door"}));
        QCOMPARE(passedOver(result),
            QStringList({QStringLiteral("closed %1").arg(int(FolderSearch::Skip::FolderUnreadable)),
                QStringLiteral("loop %1").arg(int(FolderSearch::Skip::FolderSeenBefore)),
                QStringLiteral("sub/back %1").arg(int(FolderSearch::Skip::FolderSeenBefore)),
                QStringLiteral("twice %1").arg(int(FolderSearch::Skip::FolderSeenBefore))}));
        // skipped holds the full path, while shown is relative to the search folder, as passedOver
        // listed it.
        QCOMPARE(result.skipped.first().file, search + QStringLiteral("/closed"));
        // a.cog and far.cog, each once; closed/inside.cog is never reached.
        QCOMPARE(result.filesSearched, 2);

        // Without subfolders neither the folders nor the links lead anywhere.
        result = FolderSearch(search, door, false).run();
        QCOMPARE(described(result, search), QStringList({"a.cog:1:0:4 door"}));
        QVERIFY(result.skipped.isEmpty());
        QVERIFY(QFile::setPermissions(
            search + QStringLiteral("/closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // An open cog is searched in its current text, whatever path names its file: the hits are where
    // the editor holds the match now. Its file is not read, even when it could not be.
    void openCogsAreSearchedInTheirText()
    {
        TestEnvironment environment;
        QVERIFY(QDir(environment.folder()).mkdir(QStringLiteral("search")));
        const QString search = environment.file(QStringLiteral("search"));
        const QString open = environment.write(QStringLiteral("search/open.cog"), "door\r\n");
        const QString edited = environment.write(QStringLiteral("search/edited.cog"), "door\r\n");
        environment.write(QStringLiteral("search/shut.cog"), "door\r\n");
        const QString alias = environment.file(QStringLiteral("alias.cog"));
        // alias.cog lies outside the search folder and links to open.cog; the open text is keyed
        // by this path, yet it must replace open.cog's file.
        QVERIFY(QFile::link(open, alias));
        const AsOrdinaryUser user(environment.folder());
        QVERIFY(user.ready());
        // open.cog's file cannot be read, so a hit from it shows the open text was used.
        QVERIFY(QFile::setPermissions(open, {}));

        // gone.cog is outside the search folder and has no file, so its text is neither searched
        // nor counted; edited.cog's text replaces the door in its file.
        const QHash<QString, QString> texts{{alias, QStringLiteral("first line\n\nthe DOOR")},
            {edited, QStringLiteral("no longer")},
            {environment.file(QStringLiteral("gone.cog")), QStringLiteral("door")}};
        const FolderSearch::Result result =
            FolderSearch(search, {QStringLiteral("door"), Search::Match::Anywhere}, false, texts).run();
        QCOMPARE(described(result, search), QStringList({"open.cog:3:16:4 the DOOR", "shut.cog:1:0:4 door"}));
        QVERIFY(result.skipped.isEmpty());
        // open, edited and shut are searched; edited matches nothing.
        QCOMPARE(result.filesSearched, 3);
        QCOMPARE(result.filesMatched, 2);
    }

    // The search asks its listener before each file and ends when told to; the cogs found are
    // counted before any is searched.
    void stopsWhenAsked()
    {
        TestEnvironment environment;
        for (const char* name : {"a.cog", "b.cog", "c.cog"})
            environment.write(QString::fromLatin1(name), "door\r\n");
        // Allows one file, so stopped() turns true once a.cog is done.
        StopAfter listener(1);
        FolderSearch(environment.folder(), {QStringLiteral("door"), Search::Match::Anywhere}, false).run(listener);
        // All three cogs are counted before the first is searched, so filesFound is 3 while only
        // one file is done.
        QCOMPARE(listener.result.filesFound, 3);
        QCOMPARE(listener.result.filesDone, 1);
        QCOMPARE(described(listener.result, environment.folder()), QStringList({"a.cog:1:0:4 door"}));
    }

    void longLinesAndManyMatches()
    {
        TestEnvironment environment;
        const QString folder = environment.folder();
        // 500 characters on each side put the match far from both ends of a line longer than
        // MaxLineText.
        const QByteArray before(500, 'x');
        const QByteArray after(500, 'y');
        environment.write(QStringLiteral("long.cog"), "\r\n  " + before + " SetPulse(1); " + after + "\r\n");
        QByteArray many;
        // Runs MaxHits + 1 times, one match more than the hits kept; each "a;" is 2 characters.
        for (int i = 0; i <= FolderSearch::MaxHits; ++i)
            many += "a;";
        environment.write(QStringLiteral("many.cog"), many);

        FolderSearch::Result result =
            FolderSearch(folder, {QStringLiteral("setpulse"), Search::Match::Anywhere}, false).run();
        QCOMPARE(result.hits.size(), 1);
        const QString shown = result.hits.first().lineText;
        QVERIFY(shown.startsWith(QStringLiteral("...")) && shown.endsWith(QStringLiteral("...")));
        QVERIFY(shown.contains(QStringLiteral(" SetPulse(1); ")));
        // At most MaxLineText characters of the line, plus three dots at each end.
        QVERIFY(shown.size() <= FolderSearch::MaxLineText + 6);
        QCOMPARE(result.hits.first().line, 2);

        // The uppercase A matches each lowercase a because case is ignored.
        result = FolderSearch(folder, {QStringLiteral("A"), Search::Match::Anywhere}, false).run();
        QCOMPARE(result.hits.size(), FolderSearch::MaxHits);
        // Matches keep counting past the cap, so matches is one more than hits and the result is
        // marked truncated.
        QCOMPARE(result.matches, qsizetype(FolderSearch::MaxHits) + 1);
        QVERIFY(result.truncated());
        // The k-th a, counting from 0, is at 2k, so the last hit kept, number MaxHits - 1, starts
        // at (MaxHits - 1) * 2.
        QCOMPARE(result.hits.last().start, qsizetype(FolderSearch::MaxHits - 1) * 2);
    }

    void emptySearchFindsNothing()
    {
        // A default query over the test data cogs: no hits, and no file counted as searched.
        const FolderSearch::Result result = FolderSearch(TestData::path(QStringLiteral("cogs")), {}, false).run();
        QVERIFY(result.hits.isEmpty());
        QCOMPARE(result.filesSearched, 0);
    }
};

// Runs the slots without a GUI; the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestFolderSearch)
#include "tst_foldersearch.moc"
