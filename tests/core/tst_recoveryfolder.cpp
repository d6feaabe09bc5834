/*
 * Checks RecoveryFolder, which keeps each running instance's unsaved text as record files in a
 * private folder, with optional journals of later edits, and lets a later instance claim what an
 * ended instance left behind. Writers and readers are separate RecoveryFolder objects on one path.
 * A writer opened in an inner scope ends when that scope closes; a reader then calls open followed
 * by claimLeftBehind to get what was left. Claims keep other instances off until releaseClaims or
 * discard. Other tests check the folder's modes, refusal of unsafe paths, the size limit, damaged
 * files, and the keeper that holds a cog's old bytes while CogFile::write rewrites it in place.
 */
#include "SmallDisk.h"
#include "TestEnvironment.h"

#include "core/CogFile.h"
#include "core/RecoveryFolder.h"
#include "core/RecoveryJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(RecoveryRecord)

namespace {

// Returns the permission bits of the path itself, not of a symlink's target, since lstat does not
// follow links. On failure it returns 07777, which equals neither 0600 nor 0700, so any mode check
// fails.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 07777;
    return status.st_mode & 07777;
}

// Builds a record from the fields these tests vary; leaving base unset means the record names no
// file version.
RecoveryRecord recordOf(
    const QString& path, const QByteArray& content, bool utf8Text, std::optional<DiskCopy::Version> base = std::nullopt)
{
    RecoveryRecord record;
    record.path = path;
    record.content = content;
    record.utf8Text = utf8Text;
    record.base = std::move(base);
    return record;
}

// Passes the old bytes to the folder's keeper and notes what the folder holds once they are kept,
// the moment the file's bytes begin to be overwritten.
class KeeperProbe : public FileReplace::OldBytesKeeper {
public:
    // With refuse set, keep fails before the folder's keeper is asked, so nothing is stored.
    // Otherwise every call is passed on to the keeper that folder.keeperOfOldBytes returns.
    KeeperProbe(RecoveryFolder& folder, bool refuse = false)
        : folder_(folder)
        , keeper_(folder.keeperOfOldBytes())
        , refuse_(refuse)
    {
    }
    bool keep(const QString& path, const QByteArray& oldBytes) override
    {
        if (refuse_)
            return false;
        if (!keeper_->keep(path, oldBytes))
            return false;
        // Runs after the folder's keeper has kept the bytes and before keep returns, so it sees
        // the copy at the moment the caller may start overwriting. Only copies that are mode 0600
        // and decode as records are counted. A copy that others could read, or that is malformed,
        // therefore leaves keptWhileWriting short and fails the size checks.
        for (const QString& copy : oldCopies(folder_.path())) {
            RecoveryRecord record;
            if (modeOf(copy) == 0600 && RecoveryFolder::decode(TestEnvironment::read(copy), record))
                keptWhileWriting.append(record);
        }
        return true;
    }
    // Release is passed straight through, so the probe does not alter when the folder drops its
    // copy.
    void release() override { keeper_->release(); }

    static QStringList oldCopies(const QString& folder)
    {
        QStringList copies;
        // Hidden files are included so that a copy whose name starts with a dot is still counted.
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.old")}, QDir::Files | QDir::Hidden))
            copies.append(QDir(folder).filePath(name));
        return copies;
    }

    // The private copies of old bytes in the folder while the file is written.
    QList<RecoveryRecord> keptWhileWriting;

private:
    RecoveryFolder& folder_;
    std::unique_ptr<FileReplace::OldBytesKeeper> keeper_;
    const bool refuse_;
};

// Holds all 256 byte values followed by CRLF, LF and CR line breaks, so a round trip that changed
// any byte or normalised line endings would fail.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes + "\r\nline\nline\rend";
}

}

// The recovery folder: what is written, what is found after an instance ended, and the folder's
// and files' safety.
class TestRecoveryFolder : public QObject {
    Q_OBJECT
private slots:
    // The folder path lies inside the new environment but is not created here, so open has to
    // create it unless a test makes it first.
    void init()
    {
        environment_ = std::make_unique<TestEnvironment>();
        folder_ = environment_->file(QStringLiteral("recovery"));
    }
    void cleanup() { environment_.reset(); }

    // Rows cover an untitled record (empty path), empty content, UTF-8 text, a name with a line
    // break and escape-like text, bases with and without a file, and content that mimics the
    // header. The last row shows the header ends where the format says, not at text that resembles
    // it.
    void recordSurvivesTheInstance_data()
    {
        QTest::addColumn<RecoveryRecord>("record");
        QTest::newRow("every byte value, mixed line breaks")
            << recordOf(QStringLiteral("/cogs/a.cog"), everyByte(), false);
        QTest::newRow("untitled") << recordOf(QString(), QByteArray("symbols\r\nend\r\n"), false);
        QTest::newRow("empty text") << recordOf(QStringLiteral("/cogs/empty.cog"), QByteArray(), false);
        QTest::newRow("UTF-8 text, no single-byte form")
            << recordOf(QStringLiteral("/cogs/b.cog"), QStringLiteral("x \u2192 y\n").toUtf8(), true);
        QTest::newRow("a name with a line break, blanks and non-ASCII")
            << recordOf(QStringLiteral("/cogs/two\nlines %20 \u00e9t\u00e9.cog"), QByteArray("\n\n"), false);
        // The version's fields are exists, size, modifiedMs and digest, in the order compared
        // below.
        QTest::newRow("based on a file version") << recordOf(QStringLiteral("/cogs/c.cog"), QByteArray("x"), false,
            DiskCopy::Version{true, 1234, 1700000000123, QByteArray::fromHex("00ff7e")});
        // A default Version is still a value: has_value must come back true, unlike the unset base
        // of the other rows.
        QTest::newRow("based on no file")
            << recordOf(QStringLiteral("/cogs/d.cog"), QByteArray("x"), false, DiskCopy::Version{});
        QTest::newRow("text that looks like a header")
            << recordOf(QStringLiteral("/x.cog"), QByteArray("Mirlet2 recovery 1\npath /y\ncontent utf8\n\nz"), false);
    }
    void recordSurvivesTheInstance()
    {
        QFETCH(RecoveryRecord, record);
        {
            // The writer lives in an inner scope, so it has ended before the reader opens the
            // folder.
            RecoveryFolder writer(folder_);
            QVERIFY2(writer.open(), qPrintable(writer.problem()));
            // The record goes to slot 3, and fileOf gives that slot's file name.
            QVERIFY(writer.write(3, record));
            QVERIFY(QFileInfo::exists(writer.fileOf(3)));
        }
        RecoveryFolder reader(folder_);
        QVERIFY(reader.open());
        // The reader must find exactly the one record, with every field equal to what was written.
        const auto left = reader.claimLeftBehind();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().record.path, record.path);
        QCOMPARE(left.first().record.content, record.content);
        QCOMPARE(left.first().record.utf8Text, record.utf8Text);
        const auto& base = left.first().record.base;
        QCOMPARE(base.has_value(), record.base.has_value());
        if (base) {
            QCOMPARE(base->exists, record.base->exists);
            QCOMPARE(base->size, record.base->size);
            QCOMPARE(base->modifiedMs, record.base->modifiedMs);
            QCOMPARE(base->digest, record.base->digest);
        }
    }

    // The edits after the last whole write come back from the journal; an entry cut short by the
    // process's death, and a journal left from an earlier write, are passed over.
    void journalBringsTheTextUpToDate_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QByteArray>("text");
        // Starting from "cool door" (9 bytes): inserting "typed " at 5 gives "cool typed door";
        // removing 2 at 0 gives "ol typed door"; inserting the two UTF-8 bytes of é at 13 appends
        // them. In each entry the last number equals the text's length afterwards: 15, 13, 15.
        const QByteArray typed = RecoveryJournal::entry(5, 0, "typed ", 15)
            + RecoveryJournal::entry(0, 2, QByteArrayView(), 13) + RecoveryJournal::entry(13, 0, "\xc3\xa9", 15);
        QTest::newRow("edits") << RecoveryJournal::header(2) + typed << QByteArray("ol typed door\xc3\xa9");
        // The extra entry loses its last two bytes, as if the process died mid-write. It is
        // skipped, and the earlier edits still apply.
        QTest::newRow("last entry cut short")
            << RecoveryJournal::header(2) + typed + RecoveryJournal::entry(0, 0, "lost", 19).chopped(2)
            << QByteArray("ol typed door\xc3\xa9");
        // Offset 99 lies beyond the 9-byte text, so the entry is rejected and the text stays as
        // written.
        QTest::newRow("entry that does not fit")
            << RecoveryJournal::header(2) + RecoveryJournal::entry(99, 1, "x", 9) << QByteArray("cool door");
        // header(1) names generation 1 while the record is generation 2, so none of the entries
        // apply.
        QTest::newRow("journal of an earlier write") << RecoveryJournal::header(1) + typed << QByteArray("cool door");
        // With one byte of the header missing, the whole journal is ignored.
        QTest::newRow("header cut short") << RecoveryJournal::header(2).chopped(1) << QByteArray("cool door");
    }
    void journalBringsTheTextUpToDate()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QByteArray, text);
        {
            RecoveryFolder writer(folder_);
            QVERIFY(writer.open());
            RecoveryRecord record = recordOf(QStringLiteral("/a.cog"), "cool door", false);
            // The record's generation is set to match the generation-2 journal header the rows
            // build on.
            record.generation = 2;
            QVERIFY(writer.write(0, record));
            QVERIFY(writer.startJournal(0, 2));
            // Passes only the bytes after a generation-2 header, as the entries to append.
            QVERIFY(writer.appendJournal(0, journal.mid(RecoveryJournal::header(2).size())));
            // The journal's header as the case has it.
            QFile file(writer.journalOf(0));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Overwriting the whole file lets the rows with a short or earlier header reach the
            // reader exactly as the case builds them.
            file.write(journal);
        }
        RecoveryFolder reader(folder_);
        QVERIFY(reader.open());
        const auto left = reader.claimLeftBehind();
        QCOMPARE(left.size(), 1);
        // text() yields the record's content with the journal's edits applied.
        QCOMPARE(left.first().record.text().utf8, text);
        // discard removes both the record and its journal, leaving no *.journal or *.recovery
        // file.
        RecoveryFolder::discard(left.first());
        QVERIFY(QDir(folder_).entryList({QStringLiteral("*.journal"), QStringLiteral("*.recovery")}).isEmpty());
    }

    // A record larger than any cog is not read into memory at every start: it is set aside, said,
    // and kept for the user.
    void oversizeRecordIsSetAside()
    {
        // The file name follows the <instance>-<slot>.recovery pattern of records, so the folder
        // treats the file as one left behind.
        const QString instance = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString huge = environment_->write(QStringLiteral("recovery/") + instance + QStringLiteral("-0.recovery"),
            RecoveryFolder::encode(recordOf(QString(), "x", false)));
        QVERIFY(QFile::resize(huge, RecoveryFolder::MaxRecordBytes + 1)); // sparse: no disk used
        RecoveryFolder starting(folder_);
        QVERIFY(starting.open());
        QVERIFY(starting.claimLeftBehind().isEmpty());
        // Instead of being claimed, the file is renamed with a .too-large suffix and its new name
        // is reported.
        QCOMPARE(starting.setAside(), QStringList{huge + QStringLiteral(".too-large")});
        QVERIFY(QFileInfo::exists(huge + QStringLiteral(".too-large")));
        // After releasing and asking again, neither list repeats the file, so it is reported only
        // once.
        starting.releaseClaims();
        QVERIFY(starting.claimLeftBehind().isEmpty());
        QVERIFY(starting.setAside().isEmpty());
    }

    void folderAndFilesArePrivate()
    {
        RecoveryFolder folder(folder_);
        QVERIFY(folder.open());
        QVERIFY(folder.write(0, recordOf(QStringLiteral("/a.cog"), "x", false)));
        // The folder is 0700 and the record 0600, and rewriting the same slot keeps 0600.
        QCOMPARE(modeOf(folder_), mode_t(0700));
        QCOMPARE(modeOf(folder.fileOf(0)), mode_t(0600));
        QVERIFY(folder.write(0, recordOf(QStringLiteral("/a.cog"), "xy", false)));
        QCOMPARE(modeOf(folder.fileOf(0)), mode_t(0600));
        // Nothing but the lock and the one file: the temporary file was renamed.
        QCOMPARE(QDir(folder_).entryList(QDir::Files).size(), 2);
        // remove deletes the slot's file.
        folder.remove(0);
        QVERIFY(!QFileInfo::exists(folder.fileOf(0)));
    }

    void folderOpenToOthersIsClosed()
    {
        QDir().mkpath(folder_);
        // Leaves the folder at 0755, readable and searchable by group and others. open must
        // tighten it to 0700 rather than refuse it.
        QFile::setPermissions(folder_,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        RecoveryFolder folder(folder_);
        QVERIFY(folder.open());
        QCOMPARE(modeOf(folder_), mode_t(0700));
    }

    void unsafeFolderIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a symlink to a folder") << "symlink";
        QTest::newRow("a regular file") << "file";
        QTest::newRow("another user's folder") << "foreign";
    }
    void unsafeFolderIsRefused()
    {
        QFETCH(QString, kind);
        // A real folder that the unsafe path can point to; it is checked afterwards to prove
        // nothing was written through it.
        const QString elsewhere = environment_->file(QStringLiteral("elsewhere"));
        QDir().mkpath(elsewhere);
        if (kind == QLatin1String("symlink")) {
            QVERIFY(QFile::link(elsewhere, folder_));
        } else if (kind == QLatin1String("file")) {
            environment_->write(QStringLiteral("recovery"), "not a folder");
        } else {
            // The foreign case needs root to change the owner, so other users skip it.
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QDir().mkpath(folder_);
            QVERIFY(::chown(QFile::encodeName(folder_).constData(), 65534, 65534) == 0);
        }
        RecoveryFolder folder(folder_);
        // In every case open fails and gives a reason, and a write after the failed open fails
        // too.
        QVERIFY(!folder.open());
        QVERIFY(!folder.problem().isEmpty());
        QVERIFY(!folder.write(0, recordOf(QString(), "x", false)));
        // Nothing landed in the folder the symlink points to.
        QVERIFY(QDir(elsewhere).entryList(QDir::Files).isEmpty());
    }

    void symlinkAtTheFileNameIsNotFollowed()
    {
        const QString target = environment_->write(QStringLiteral("precious.cog"), "precious");
        RecoveryFolder folder(folder_);
        QVERIFY(folder.open());
        // The slot's file name is made a symlink to another file before the write.
        QVERIFY(QFile::link(target, folder.fileOf(0)));
        QVERIFY(folder.write(0, recordOf(QStringLiteral("/a.cog"), "typed", false)));
        // The write replaces the link instead of writing through it. The target keeps its bytes,
        // and the slot becomes a regular file ending with the new text.
        QCOMPARE(TestEnvironment::read(target), QByteArray("precious"));
        QVERIFY(!QFileInfo(folder.fileOf(0)).isSymLink());
        QVERIFY(TestEnvironment::read(folder.fileOf(0)).endsWith("typed"));
    }

    void liveInstanceIsLeftAlone()
    {
        // The running instance is held by pointer so it can be ended partway through the test.
        auto running = std::make_unique<RecoveryFolder>(folder_);
        QVERIFY(running->open());
        QVERIFY(running->write(0, recordOf(QStringLiteral("/a.cog"), "a", false)));
        RecoveryFolder starting(folder_);
        QVERIFY(starting.open());
        // While its owner still runs, the record is not offered.
        QVERIFY(starting.claimLeftBehind().isEmpty());
        starting.releaseClaims();
        running.reset();
        // After releasing its claims and seeing the owner end, the same starting instance finds
        // the record.
        QCOMPARE(starting.claimLeftBehind().size(), 1);
    }

    // A process that died keeps its lock file; after a restart a new process may have its id.
    void lockOfThisProcessIdWithoutAnInstanceIsStale()
    {
        const QString instance = QStringLiteral("0123456789abcdef0123456789abcdef");
        // The lock file as a process of this id leaves it: this process's id in it, no one holding it.
        QDir().mkpath(folder_);
        {
            // The copy is taken while the lock is held, so it names this process. When the scope
            // ends the original is unlocked, and nothing holds the copy.
            QLockFile held(environment_->file(QStringLiteral("held.lock")));
            QVERIFY(held.tryLock(0));
            QVERIFY(QFile::copy(environment_->file(QStringLiteral("held.lock")),
                folder_ + QLatin1Char('/') + instance + QStringLiteral(".lock")));
        }
        const RecoveryRecord record = recordOf(QStringLiteral("/a.cog"), "text", false);
        environment_->write(
            QStringLiteral("recovery/") + instance + QStringLiteral("-0.recovery"), RecoveryFolder::encode(record));
        // A temporary file from an unfinished write, placed beside the record.
        environment_->write(QStringLiteral("recovery/") + instance + QStringLiteral("-1.tmp"), "half a write");
        RecoveryFolder starting(folder_);
        QVERIFY(starting.open());
        const auto left = starting.claimLeftBehind();
        // The lock is treated as stale even though it names a running process id: the record is
        // claimed and the leftover .tmp is deleted.
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().record.content, QByteArray("text"));
        QVERIFY(!QFileInfo::exists(folder_ + QLatin1Char('/') + instance + QStringLiteral("-1.tmp")));
    }

    void claimKeepsOthersOffUntilReleased()
    {
        {
            // The dead instance writes two slots and ends with its scope.
            RecoveryFolder dead(folder_);
            QVERIFY(dead.open());
            QVERIFY(dead.write(0, recordOf(QStringLiteral("/a.cog"), "a", false)));
            QVERIFY(dead.write(1, recordOf(QStringLiteral("/b.cog"), "b", false)));
        }
        RecoveryFolder first(folder_);
        RecoveryFolder second(folder_);
        QVERIFY(first.open());
        QVERIFY(second.open());
        const auto left = first.claimLeftBehind();
        QCOMPARE(left.size(), 2);
        // The claims held by first keep second from getting either record.
        QVERIFY(second.claimLeftBehind().isEmpty());
        second.releaseClaims();
        // Discarding one record and releasing the rest leaves only the other record for second to
        // claim.
        RecoveryFolder::discard(left.first());
        first.releaseClaims();
        const auto rest = second.claimLeftBehind();
        QCOMPARE(rest.size(), 1);
        // The record that remains is the one first did not discard.
        QCOMPARE(rest.first().record.path, left.last().record.path);
    }

    void damagedFileIsKeptAndSkipped()
    {
        const QString instance = QStringLiteral("fedcba9876543210fedcba9876543210");
        const QString damaged = environment_->write(
            QStringLiteral("recovery/") + instance + QStringLiteral("-0.recovery"), "not a recovery file");
        RecoveryFolder starting(folder_);
        QVERIFY(starting.open());
        // An unreadable record is neither offered nor deleted; the file stays on disk.
        QVERIFY(starting.claimLeftBehind().isEmpty());
        QVERIFY(QFileInfo::exists(damaged));
    }

    // A save that rewrites a hard-linked cog in place has its old bytes in the folder while it
    // writes, synced and private, and removes them once the new bytes are on the disk.
    void oldBytesAreKeptWhileAFileIsRewrittenInPlace()
    {
        const QByteArray old = everyByte();
        const QString path = environment_->write(QStringLiteral("door.cog"), old);
        // With a second hard link the cog has two names, so the save rewrites it in place.
        // Replacing the file instead would leave the other name holding the old bytes.
        QVERIFY(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(environment_->file(QStringLiteral("door-link.cog"))).constData())
            == 0);
        RecoveryFolder folder(folder_);
        QVERIFY(folder.open());
        KeeperProbe probe(folder);
        QVERIFY(CogFile::write(path, "new text", &probe));
        QCOMPARE(TestEnvironment::read(path), QByteArray("new text"));
        // Exactly one private, decodable copy of the full old bytes existed while the file was
        // written, and none remains once the write succeeded.
        QCOMPARE(probe.keptWhileWriting.size(), 1);
        QCOMPARE(probe.keptWhileWriting.first().path, path);
        QCOMPARE(probe.keptWhileWriting.first().content, old);
        QVERIFY(KeeperProbe::oldCopies(folder_).isEmpty());

        // A file that is replaced at once never is neither version: nothing is kept.
        const QString alone = environment_->write(QStringLiteral("alone.cog"), old);
        // There is no hard link here, so the file is replaced at once and keep is never called.
        KeeperProbe notUsed(folder);
        QVERIFY(CogFile::write(alone, "new", &notUsed));
        QVERIFY(notUsed.keptWhileWriting.isEmpty());
    }

    // When the old bytes cannot be kept, the file is not touched.
    void fileIsLeftWhenItsOldBytesCannotBeKept()
    {
        const QString path = environment_->write(QStringLiteral("door.cog"), "old text");
        QVERIFY(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(environment_->file(QStringLiteral("door-link.cog"))).constData())
            == 0);
        RecoveryFolder folder(folder_);
        QVERIFY(folder.open());
        // The probe refuses to keep the bytes, so the write must fail and leave the file's old
        // text.
        KeeperProbe refusing(folder, true);
        QVERIFY(!CogFile::write(path, "new text", &refusing));
        QCOMPARE(TestEnvironment::read(path), QByteArray("old text"));
    }

    // A rewrite in place that finds the disk full leaves the file as it was, and so removes the
    // copy of its old bytes.
    void failedRewriteRemovesTheKeptCopy()
    {
        SmallDisk disk(64);
        // available reports whether the small disk could be mounted, which needs root.
        if (!disk.available())
            QSKIP("needs root to mount a small disk");
        const QByteArray old(6000, 'o');
        const QString path = disk.file(QStringLiteral("level.cog"));
        // The first write happens before the disk is filled. The hard link added next makes the
        // later save rewrite in place.
        QVERIFY(CogFile::write(path, old));
        QVERIFY(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(disk.file(QStringLiteral("alias.cog"))).constData())
            == 0);
        disk.fill();
        RecoveryFolder folder(folder_);
        QVERIFY(folder.open());
        KeeperProbe probe(folder);
        // Writing 60000 bytes onto the filled disk fails after the old bytes were kept once. The
        // file must still hold its 6000 old bytes, and the kept copy must be gone.
        QVERIFY(!CogFile::write(path, QByteArray(60000, 'n'), &probe));
        QCOMPARE(TestEnvironment::read(path), old);
        QCOMPARE(probe.keptWhileWriting.size(), 1);
        QVERIFY(KeeperProbe::oldCopies(folder_).isEmpty());
    }

    // The old bytes an instance kept and did not release (it died while it wrote) are found by the
    // next start, unless the file still holds them.
    void interruptedSaveIsFound_data()
    {
        QTest::addColumn<QByteArray>("fileNow"); // empty: the file is gone
        QTest::addColumn<bool>("offered");
        // Rows: the file changed after the copy was taken, the file removed, and the file still
        // equal to the kept bytes, which needs no offer.
        QTest::newRow("half written") << QByteArray("new bytes, old bytes") << true;
        QTest::newRow("gone") << QByteArray() << true;
        QTest::newRow("not yet written") << QByteArray("old bytes, old bytes") << false;
    }
    void interruptedSaveIsFound()
    {
        QFETCH(QByteArray, fileNow);
        QFETCH(bool, offered);
        const QByteArray old("old bytes, old bytes");
        const QString path = environment_->write(QStringLiteral("door.cog"), old);
        {
            RecoveryFolder ended(folder_);
            QVERIFY(ended.open());
            // The keeper keeps the old bytes and is never released, as if the instance died
            // mid-save.
            const auto keeper = ended.keeperOfOldBytes();
            QVERIFY(keeper->keep(path, old));
            RecoveryFolder starting(folder_);
            QVERIFY(starting.open());
            starting.claimLeftBehind();
            QVERIFY(starting.interruptedSaves().isEmpty()); // the instance still runs
        }
        // Once ended is gone, the cog is set to the row's state.
        if (fileNow.isEmpty())
            QVERIFY(QFile::remove(path));
        else
            environment_->write(QStringLiteral("door.cog"), fileNow);

        RecoveryFolder starting(folder_);
        QVERIFY(starting.open());
        // No record was written, so nothing is claimed; the kept bytes come back through
        // interruptedSaves instead, which every use here calls after claimLeftBehind.
        QVERIFY(starting.claimLeftBehind().isEmpty());
        const auto saves = starting.interruptedSaves();
        QCOMPARE(saves.size(), offered ? 1 : 0);
        // When the file still holds the old bytes, the copy is deleted rather than offered.
        QCOMPARE(KeeperProbe::oldCopies(folder_).size(), offered ? 1 : 0);
        if (!offered)
            return;
        QCOMPARE(saves.first().record.path, path);
        QCOMPARE(saves.first().record.content, old);
        // discard removes the kept copy.
        RecoveryFolder::discard(saves.first());
        QVERIFY(KeeperProbe::oldCopies(folder_).isEmpty());
    }

    void decodeRefuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each later row breaks one part of the header: the version on the magic line, the blank
        // line that ends the header, the path line, or the content kind.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other magic") << QByteArray("Mirlet2 recovery 2\npath /a\ncontent bytes\n\nx");
        QTest::newRow("no end of header") << QByteArray("Mirlet2 recovery 1\npath /a\ncontent bytes\n");
        QTest::newRow("no path") << QByteArray("Mirlet2 recovery 1\ncontent bytes\n\nx");
        QTest::newRow("unknown content") << QByteArray("Mirlet2 recovery 1\npath /a\ncontent utf16\n\nx");
    }
    void decodeRefuses()
    {
        QFETCH(QByteArray, bytes);
        RecoveryRecord record;
        QVERIFY(!RecoveryFolder::decode(bytes, record));
    }

private:
    std::unique_ptr<TestEnvironment> environment_;
    QString folder_;
};

QTEST_GUILESS_MAIN(TestRecoveryFolder)
#include "tst_recoveryfolder.moc"
