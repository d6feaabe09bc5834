/*
 * Checks how DiskCopy reports a cog file after another program wrote, replaced, deleted, touched
 * or locked it, how remembering or keeping against a reported change quiets it, and how a stored
 * Version is later compared with the file. FileWatch is checked to signal once per burst of
 * writes, to follow a file that is replaced or reached through a link, and to stop when unwatched.
 * FileIdentity and RecentList are checked to treat links, hard links and dotted paths as one file.
 * Each outside act is a shell script run by TestEnvironment::actOnFileElsewhere on the file, which
 * it names as $1. DiskCopy is always told the known content first, by remember or rememberAsFound,
 * before look is called.
 */
#include "AsOrdinaryUser.h"
#include "TestEnvironment.h"

#include "core/DiskCopy.h"
#include "core/FileIdentity.h"
#include "core/FileWatch.h"
#include "core/RecentList.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

namespace {

// Rewrites the same file with other bytes.
const QString InPlace = QStringLiteral("printf 'other\\n' > \"$1\"");
// Writes a new file beside it and moves it over, so the path ends at another file.
const QString RenameOver = QStringLiteral("printf 'renamed over\\n' > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"");
const QString Delete = QStringLiteral("rm \"$1\"");
// Changes only the time stamp.
const QString Touch = QStringLiteral("touch -d '2001-01-01' \"$1\"");
// A new file in the path with the same bytes as the content the tests remember.
const QString SameBytesAgain = QStringLiteral("printf 'cog\\n' > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"");

}

class TestDiskCopy : public QObject {
    Q_OBJECT
private slots:
    // What a look at the file says after another program acted on it.
    void look_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("change");
        // The content look hands back; empty where no change is reported.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("written in place") << InPlace << int(DiskCopy::Change::Changed) << QByteArray("other\n");
        QTest::newRow("renamed over") << RenameOver << int(DiskCopy::Change::Changed) << QByteArray("renamed over\n");
        QTest::newRow("deleted") << Delete << int(DiskCopy::Change::Gone) << QByteArray();
        QTest::newRow("renamed away") << QStringLiteral("mv \"$1\" \"$1.old\"") << int(DiskCopy::Change::Gone)
                                      << QByteArray();
        // A new time alone, or a new file with unchanged bytes, is no change, so look goes by the
        // content and not by the stamp or the file.
        QTest::newRow("touched only") << Touch << int(DiskCopy::Change::None) << QByteArray();
        QTest::newRow("same bytes, new file") << SameBytesAgain << int(DiskCopy::Change::None) << QByteArray();
        // A mode of 000 leaves the file present but unreadable, which is reported apart from Gone.
        QTest::newRow("made unreadable") << QStringLiteral("chmod 000 \"$1\"") << int(DiskCopy::Change::Unreadable)
                                         << QByteArray();
    }
    void look()
    {
        QFETCH(QString, script);
        QFETCH(int, change);
        QFETCH(QByteArray, bytes);
        TestEnvironment environment;
        const QString file = environment.write(QStringLiteral("door.cog"), "cog\n");
        const AsOrdinaryUser user(environment.folder());
        QVERIFY(user.ready());
        DiskCopy disk;
        // The content given here is what later looks compare against; before any outside act the
        // look must be quiet.
        disk.remember(file, "cog\n");
        QCOMPARE(int(disk.look().change), int(DiskCopy::Change::None));
        // The file system stamps times at a coarse tick of a few milliseconds: a change of mode in
        // the tick of the change of owner just made would leave the stamp as it was.
        QTest::qWait(50);
        QVERIFY(TestEnvironment::actOnFileElsewhere(script, file));
        const DiskCopy::Look seen = disk.look();
        QCOMPARE(int(seen.change), change);
        QCOMPARE(seen.bytes, bytes);
        // A disappearance or an unreadable file is told once; a change until it is dealt with.
        const int again = change == int(DiskCopy::Change::Changed) ? change : int(DiskCopy::Change::None);
        QCOMPARE(int(disk.look().change), again);
        // Gives the owner read and write back so the file is not left at mode 000.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }

    void changeDealtWith()
    {
        TestEnvironment environment;
        const QString file = environment.write(QStringLiteral("door.cog"), "cog\n");
        DiskCopy disk;
        disk.remember(file, "cog\n");
        QVERIFY(TestEnvironment::actOnFileElsewhere(InPlace, file));
        DiskCopy::Look seen = disk.look();
        QCOMPARE(int(seen.change), int(DiskCopy::Change::Changed));
        // Kept against: the same content is not told again, another one is.
        disk.keepAgainst(seen);
        QCOMPARE(int(disk.look().change), int(DiskCopy::Change::None));
        QVERIFY(TestEnvironment::actOnFileElsewhere(RenameOver, file));
        seen = disk.look();
        QCOMPARE(int(seen.change), int(DiskCopy::Change::Changed));
        // Taken (reloaded or saved over): quiet until the next change.
        disk.remember(file, seen.bytes);
        QCOMPARE(int(disk.look().change), int(DiskCopy::Change::None));
        // A file deleted and made again with the known content is no change.
        QVERIFY(TestEnvironment::actOnFileElsewhere(Delete, file));
        QCOMPARE(int(disk.look().change), int(DiskCopy::Change::Gone));
        // Writes the bytes last remembered, so the file made again matches the known content.
        QVERIFY(TestEnvironment::actOnFileElsewhere(QStringLiteral("printf 'renamed over\\n' > \"$1\""), file));
        QCOMPARE(int(disk.look().change), int(DiskCopy::Change::None));
    }

    // How a file stands against the version a text was based on, as a restore after a crash sees it.
    void fileSinceAVersion_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("since");
        QTest::newRow("untouched") << QStringLiteral("true") << int(DiskCopy::Since::Same);
        QTest::newRow("touched only") << QStringLiteral("touch -d '2001-01-01' \"$1\"") << int(DiskCopy::Since::Same);
        // Same size as "cog\n" and the old stamp of the touch row, yet Changed: size and time
        // alone do not decide.
        QTest::newRow("same size, other bytes")
            << QStringLiteral("printf 'coG\\n' > \"$1\"; touch -d '2001-01-01' \"$1\"")
            << int(DiskCopy::Since::Changed);
        // Appends, so the size differs.
        QTest::newRow("other size") << QStringLiteral("printf 'more\\n' >> \"$1\"") << int(DiskCopy::Since::Changed);
        QTest::newRow("deleted") << Delete << int(DiskCopy::Since::Gone);
        // A folder at the path is Unreadable, not Gone.
        QTest::newRow("replaced by a folder")
            << QStringLiteral("rm \"$1\" && mkdir \"$1\"") << int(DiskCopy::Since::Unreadable);
    }
    void fileSinceAVersion()
    {
        QFETCH(QString, script);
        QFETCH(int, since);
        TestEnvironment environment;
        const QString file = environment.write(QStringLiteral("door.cog"), "cog\n");
        DiskCopy disk;
        disk.remember(file, "cog\n");
        // Taken before the outside act, as the version a saved text was based on.
        const DiskCopy::Version version = disk.version();
        QVERIFY(TestEnvironment::actOnFileElsewhere(script, file));
        QCOMPARE(int(DiskCopy::since(file, version)), since);
        // A text based on no file: the file's creation is a change.
        const QString absent = environment.file(QStringLiteral("new.cog"));
        // Version{} stands for no file: while the path is still absent nothing has changed, and
        // once it is written it has.
        QCOMPARE(int(DiskCopy::since(absent, DiskCopy::Version{})), int(DiskCopy::Since::Same));
        environment.write(QStringLiteral("new.cog"), "x");
        QCOMPARE(int(DiskCopy::since(absent, DiskCopy::Version{})), int(DiskCopy::Since::Changed));
    }

    void recoveredCogKnowsTheFileAsFound()
    {
        TestEnvironment environment;
        const QString file = environment.write(QStringLiteral("door.cog"), "on disk\n");
        DiskCopy disk;
        // No bytes are given: whatever the file holds now becomes the known content, and a missing
        // file makes its absence the known state.
        disk.rememberAsFound(file);
        QCOMPARE(int(disk.look().change), int(DiskCopy::Change::None));
        QVERIFY(TestEnvironment::actOnFileElsewhere(InPlace, file));
        QCOMPARE(int(disk.look().change), int(DiskCopy::Change::Changed));
        // A recovered cog whose file is missing: its creation is a change.
        DiskCopy missing;
        missing.rememberAsFound(environment.file(QStringLiteral("new.cog")));
        QCOMPARE(int(missing.look().change), int(DiskCopy::Change::None));
        QVERIFY(TestEnvironment::actOnFileElsewhere(InPlace, environment.file(QStringLiteral("new.cog"))));
        QCOMPARE(int(missing.look().change), int(DiskCopy::Change::Changed));
    }

    // The watch keeps telling of a file however another program writes it, once per burst.
    void watchFollowsTheFile()
    {
        TestEnvironment environment;
        const QString file = environment.write(QStringLiteral("door.cog"), "cog\n");
        FileWatch watch;
        QSignalSpy told(&watch, &FileWatch::changed);
        watch.watch(file);
        // RenameOver twice shows the watch still follows after the file was once replaced, and
        // InPlace after Delete shows it takes up the file made again.
        for (const QString& script : {InPlace, RenameOver, RenameOver, Delete, InPlace}) {
            told.clear();
            QVERIFY(TestEnvironment::actOnFileElsewhere(script, file));
            // QTRY_COMPARE polls until the count is reached or its timeout ends, since the signal
            // comes through the event loop.
            QTRY_COMPARE(told.size(), 1);
            QCOMPARE(told.first().first().toString(), file);
        }
        // A burst of writes is told once.
        told.clear();
        QVERIFY(TestEnvironment::actOnFileElsewhere(
            QStringLiteral("for i in 1 2 3 4 5; do printf \"$i\\n\" >> \"$1\"; done; printf x > \"$1.tmp\"; mv "
                           "\"$1.tmp\" \"$1\""),
            file));
        QTRY_COMPARE(told.size(), 1);
        // Wait long enough for a second signal to arrive, had the burst been split.
        QTest::qWait(400);
        QCOMPARE(told.size(), 1);
        // Unwatched: nothing more. Another file of the folder is no change of this one.
        told.clear();
        // other.cog is written in the same folder while this file is still watched; no signal may
        // come of it.
        environment.write(QStringLiteral("other.cog"), "x");
        watch.unwatch(file);
        QVERIFY(TestEnvironment::actOnFileElsewhere(InPlace, file));
        QTest::qWait(400);
        QCOMPARE(told.size(), 0);
    }

    void watchThroughLink()
    {
        TestEnvironment environment;
        QDir(environment.folder()).mkdir(QStringLiteral("real"));
        const QString target = environment.write(QStringLiteral("real/door.cog"), "cog\n");
        const QString link = environment.file(QStringLiteral("link.cog"));
        // QFile::link makes a symbolic link.
        QVERIFY(QFile::link(target, link));
        FileWatch watch;
        QSignalSpy told(&watch, &FileWatch::changed);
        watch.watch(link);
        QVERIFY(TestEnvironment::actOnFileElsewhere(RenameOver, target));
        QTRY_COMPARE(told.size(), 1);
        // The signal names the path as watched, the link, though the target was replaced in
        // another folder.
        QCOMPARE(told.first().first().toString(), link);
    }

    // Paths that name one file, and paths that do not.
    void sameFile_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        // Paths are relative to the environment's folder, except that empty ones stay empty.
        QTest::newRow("itself") << "cogs/door.cog"
                                << "cogs/door.cog" << true;
        QTest::newRow("through ..") << "cogs/door.cog"
                                    << "cogs/../cogs/door.cog" << true;
        QTest::newRow("through ./") << "cogs/door.cog"
                                    << "cogs/./door.cog" << true;
        QTest::newRow("file link") << "cogs/door.cog"
                                   << "door-link.cog" << true;
        QTest::newRow("folder link") << "cogs/door.cog"
                                     << "cogs-link/door.cog" << true;
        QTest::newRow("hard link") << "cogs/door.cog"
                                   << "door-hard.cog" << true;
        QTest::newRow("another file") << "cogs/door.cog"
                                      << "cogs/lift.cog" << false;
        // DOOR.cog is a separate file with its own content, so differing case names another file.
        QTest::newRow("case differs") << "cogs/door.cog"
                                      << "cogs/DOOR.cog" << false;
        // Neither spelling exists, yet two paths to one place count as the same file.
        QTest::newRow("missing, same path") << "cogs/gone.cog"
                                            << "cogs/../cogs/gone.cog" << true;
        // Two empty paths name no file and are not the same.
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void sameFile()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        TestEnvironment environment;
        QDir folder(environment.folder());
        folder.mkdir(QStringLiteral("cogs"));
        environment.write(QStringLiteral("cogs/door.cog"), "door");
        environment.write(QStringLiteral("cogs/lift.cog"), "lift");
        environment.write(QStringLiteral("cogs/DOOR.cog"), "DOOR");
        QVERIFY(QFile::link(
            folder.filePath(QStringLiteral("cogs/door.cog")), folder.filePath(QStringLiteral("door-link.cog"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("cogs")), folder.filePath(QStringLiteral("cogs-link"))));
        // ::link makes a hard link, for which QFile has no call; it returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(folder.filePath(QStringLiteral("cogs/door.cog"))).constData(),
                     QFile::encodeName(folder.filePath(QStringLiteral("door-hard.cog"))).constData()),
            0);
        // Keeps the empty row empty instead of turning it into the folder itself.
        const auto inFolder = [&folder](const QString& path) { return path.isEmpty() ? path : folder.filePath(path); };
        QCOMPARE(FileIdentity::same(inFolder(first), inFolder(second)), same);
        // Relative to the working folder as well.
        const QString working = QDir::currentPath();
        // first is resolved against the working folder here; that folder is put back before the
        // compare so a failed QCOMPARE, which returns, does not leave it changed.
        QDir::setCurrent(folder.path());
        const bool relative = FileIdentity::same(first, inFolder(second));
        QDir::setCurrent(working);
        QCOMPARE(relative, same);
    }

    void recentListHoldsAFileOnce()
    {
        TestEnvironment environment;
        const QString door = environment.write(QStringLiteral("door.cog"), "door");
        const QString lift = environment.write(QStringLiteral("lift.cog"), "lift");
        const QString link = environment.file(QStringLiteral("link.cog"));
        QVERIFY(QFile::link(door, link));
        // Starts from an empty list.
        QStringList entries = RecentList::added({}, door);
        entries = RecentList::added(entries, lift);
        // The same file through a link, quoted, with ".." in it: its old slot goes, the new form
        // stays as given.
        entries = RecentList::added(entries, QLatin1Char('"') + link + QLatin1Char('"'));
        // The list is padded with empty strings, so the third slot is empty while only two files
        // are held.
        QCOMPARE(entries.mid(0, 3), QStringList({QLatin1Char('"') + link + QLatin1Char('"'), lift, QString()}));
        // Goes up out of the folder and back in by its name, a longer spelling of lift.cog.
        const QString dotted = environment.folder() + QStringLiteral("/../")
            + QFileInfo(environment.folder()).fileName() + QStringLiteral("/lift.cog");
        entries = RecentList::added(entries, dotted);
        QCOMPARE(entries.mid(0, 3), QStringList({dotted, QLatin1Char('"') + link + QLatin1Char('"'), QString()}));
        // The list always holds RecentList::Slots entries, however many files it names.
        QCOMPARE(entries.size(), RecentList::Slots);
    }
};

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestDiskCopy)
#include "tst_diskcopy.moc"
