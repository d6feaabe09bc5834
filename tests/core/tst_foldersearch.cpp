#include "AsOrdinaryUser.h"
#include "TestEnvironment.h"

#include "core/FolderSearch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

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

}

// Find in Files: the .cog files of a folder, searched as Find searches a cog.
class TestFolderSearch : public QObject {
    Q_OBJECT
private slots:
    // The real cogs of the test data against a reference that reads them line by line and counts
    // with a regular expression: the same files, lines and numbers of matches.
    void realCogs_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<Search::Match>("match");
        QTest::newRow("sleep anywhere") << "sleep" << Search::Match::Anywhere;
        QTest::newRow("sleep as a word") << "SLEEP" << Search::Match::WholeWord;
        QTest::newRow("player as a word") << "player" << Search::Match::WholeWord;
        QTest::newRow("a call with its parenthesis") << "SetTimer(" << Search::Match::Anywhere;
        QTest::newRow("flags") << "flags" << Search::Match::WholeWord;
    }
    void realCogs()
    {
        QFETCH(QString, search);
        QFETCH(Search::Match, match);
        const QString folder = TestData::path(QStringLiteral("cogs"));
        const FolderSearch::Result result = FolderSearch(folder, {search, match}, false).run();
        QCOMPARE(result.folderProblem, FolderSearch::FolderProblem::None);
        QVERIFY(result.skipped.isEmpty());

        const QString escaped = QRegularExpression::escape(search);
        const QRegularExpression pattern(
            match == Search::Match::WholeWord ? QStringLiteral("(?<!\\w)%1(?!\\w)").arg(escaped) : escaped,
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        QStringList expected;
        int files = 0;
        int matchedFiles = 0;
        QDir cogs(folder, QStringLiteral("*.cog"), QDir::Name | QDir::IgnoreCase, QDir::Files);
        for (const QString& name : cogs.entryList()) {
            ++files;
            const QStringList lines = QString::fromLatin1(TestData::bytes(QStringLiteral("cogs/") + name))
                                          .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            bool matched = false;
            for (int i = 0; i < lines.size(); ++i) {
                auto found = pattern.globalMatch(lines.at(i));
                while (found.hasNext()) {
                    found.next();
                    expected.append(QStringLiteral("%1:%2").arg(name).arg(i + 1));
                    matched = true;
                }
            }
            matchedFiles += matched ? 1 : 0;
        }
        QStringList hits;
        for (const FolderSearch::Hit& hit : result.hits) {
            hits.append(QStringLiteral("%1:%2").arg(QFileInfo(hit.file).fileName()).arg(hit.line));
            QCOMPARE(hit.length, search.size());
            QVERIFY2(hit.lineText.contains(search, Qt::CaseInsensitive), qPrintable(hit.lineText));
            QCOMPARE(hit.lineText, hit.lineText.simplified());
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(hits, expected);
        QCOMPARE(result.filesSearched, files);
        QCOMPARE(result.filesMatched, matchedFiles);
        QCOMPARE(result.matches, qsizetype(expected.size()));
        QVERIFY(!result.truncated());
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
        environment.write(QStringLiteral("notes.txt"), "door\r\n");
        environment.write(QStringLiteral("empty.cog"), "");
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        environment.write(QStringLiteral("sub/deep.cog"), "door\r\n");
        QVERIFY(::mkfifo(QFile::encodeName(environment.file(QStringLiteral("pipe.cog"))).constData(), 0600) == 0);
        QVERIFY(QFile::link(environment.file(QStringLiteral("gone")), environment.file(QStringLiteral("gone.cog"))));
        // A sparse file just over the limit: no cog is that large.
        QFile large(environment.file(QStringLiteral("large.cog")));
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(FolderSearch::MaxFileBytes + 1));
        large.close();

        const Search::Query door{QStringLiteral("door"), Search::Match::WholeWord};
        FolderSearch::Result result = FolderSearch(folder, door, false).run();
        QCOMPARE(described(result, folder), QStringList({"b.cog:1:2:4 door = 1;", "b.cog:2:22:4 SetDoor(door);"}));
        QStringList skipped;
        for (const FolderSearch::Skipped& file : std::as_const(result.skipped))
            skipped.append(QStringLiteral("%1 %2").arg(QFileInfo(file.file).fileName()).arg(int(file.why)));
        QCOMPARE(skipped,
            QStringList({QStringLiteral("gone.cog %1").arg(int(FolderSearch::Skip::Unreadable)),
                QStringLiteral("large.cog %1").arg(int(FolderSearch::Skip::TooLarge)),
                QStringLiteral("pipe.cog %1").arg(int(FolderSearch::Skip::NotRegularFile))}));
        QCOMPARE(result.filesSearched, 3);
        QCOMPARE(result.filesMatched, 1);

        result = FolderSearch(folder, door, true).run();
        QCOMPARE(described(result, folder),
            QStringList({"b.cog:1:2:4 door = 1;", "b.cog:2:22:4 SetDoor(door);", "sub/deep.cog:1:0:4 door"}));

        result = FolderSearch(folder, {QStringLiteral("door"), Search::Match::Anywhere}, false).run();
        QCOMPARE(result.hits.first().file, environment.file(QStringLiteral("A.COG")));
        QCOMPARE(result.matches, 5);
        QCOMPARE(result.filesMatched, 2);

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
        QVERIFY(QFile::setPermissions(locked, {}));
        const Search::Query door{QStringLiteral("door"), Search::Match::Anywhere};
        const FolderSearch::Result result = FolderSearch(folder, door, false).run();
        QCOMPARE(result.skipped.size(), 1);
        QCOMPARE(result.skipped.first().why, FolderSearch::Skip::Unreadable);
        QVERIFY(QDir(folder).mkdir(QStringLiteral("closed")));
        const QString closed = environment.file(QStringLiteral("closed"));
        QVERIFY(QFile::setPermissions(closed, {}));
        QCOMPARE(FolderSearch(closed, door, false).run().folderProblem, FolderSearch::FolderProblem::Unreadable);
        QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void longLinesAndManyMatches()
    {
        TestEnvironment environment;
        const QString folder = environment.folder();
        const QByteArray before(500, 'x');
        const QByteArray after(500, 'y');
        environment.write(QStringLiteral("long.cog"), "\r\n  " + before + " SetPulse(1); " + after + "\r\n");
        QByteArray many;
        for (int i = 0; i <= FolderSearch::MaxHits; ++i)
            many += "a;";
        environment.write(QStringLiteral("many.cog"), many);

        FolderSearch::Result result =
            FolderSearch(folder, {QStringLiteral("setpulse"), Search::Match::Anywhere}, false).run();
        QCOMPARE(result.hits.size(), 1);
        const QString shown = result.hits.first().lineText;
        QVERIFY(shown.startsWith(QStringLiteral("...")) && shown.endsWith(QStringLiteral("...")));
        QVERIFY(shown.contains(QStringLiteral(" SetPulse(1); ")));
        QVERIFY(shown.size() <= FolderSearch::MaxLineText + 6);
        QCOMPARE(result.hits.first().line, 2);

        result = FolderSearch(folder, {QStringLiteral("A"), Search::Match::Anywhere}, false).run();
        QCOMPARE(result.hits.size(), FolderSearch::MaxHits);
        QCOMPARE(result.matches, qsizetype(FolderSearch::MaxHits) + 1);
        QVERIFY(result.truncated());
        QCOMPARE(result.hits.last().start, qsizetype(FolderSearch::MaxHits - 1) * 2);
    }

    void emptySearchFindsNothing()
    {
        const FolderSearch::Result result = FolderSearch(TestData::path(QStringLiteral("cogs")), {}, false).run();
        QVERIFY(result.hits.isEmpty());
        QCOMPARE(result.filesSearched, 0);
    }
};

QTEST_GUILESS_MAIN(TestFolderSearch)
#include "tst_foldersearch.moc"
