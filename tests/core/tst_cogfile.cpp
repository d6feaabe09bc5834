/*
 * Tests CogFile's whole-file reads and writes against real files, folders, links, FIFOs and
 * devices. Reads are checked for refusing anything but a regular file, for their size limit, and
 * for names that are not valid UTF-8. Saves are checked for replacing the content while keeping
 * owner, group, mode, ACL, extended attributes, hard links and symbolic links, for following the
 * umask on new files, for removing temporaries of dead saves, and for leaving the old file whole
 * whenever they fail. Each test gets a fresh TestEnvironment from init; tests that need root,
 * setfacl, chattr or a mountable disk skip themselves otherwise.
 */
#include "AsOrdinaryUser.h"
#include "SmallDisk.h"
#include "TestEnvironment.h"

#include "core/CogFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// lstat describes a symbolic link itself, not its target; on failure the zero-filled struct is
// returned unchanged.
struct stat statOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Only standard output is kept, so two getfacl listings can be compared as text.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The names in a folder as bytes: Qt skips a name it cannot decode.
QList<QByteArray> namesIn(const QString& folder)
{
    QList<QByteArray> names;
    // opendir gives null for a missing folder; the loop condition then yields nullptr at once and
    // the list comes back empty.
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    while (const dirent* entry = listing ? ::readdir(listing) : nullptr) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    if (listing)
        ::closedir(listing);
    return names;
}

// QProcess::execute gives a negative value when the program cannot start, so a missing tool counts
// as failure and lets callers skip.
bool runs(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

}

// Whole-file reads and writes, and what happens when the file system refuses.
class TestCogFile : public QObject {
    Q_OBJECT
private slots:
    // A new environment per test, so no row sees files left by another.
    void init() { environment_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment_.reset(); }

    void readFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.cog";
        QTest::newRow("folder") << "folder.cog";
        QTest::newRow("under a regular file") << "plain.cog/x.cog";
        QTest::newRow("empty path") << "";
    }
    void readFails()
    {
        QFETCH(QString, name);
        // Both fixtures are made for every row: a folder named like a cog, and a regular file that
        // one row uses as if it were a folder.
        QDir().mkpath(environment_->file(QStringLiteral("folder.cog")));
        environment_->write(QStringLiteral("plain.cog"), "x");
        // The empty row hands CogFile a null path as is, not one joined to the test folder.
        const QString path = name.isEmpty() ? QString() : environment_->file(name);
        QVERIFY(!CogFile::read(path).has_value());
        // exists agrees with read: every path that cannot be read also counts as absent.
        QVERIFY(!CogFile::exists(path));
    }

    void cogExtensionAddedOnlyWhenNoneTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // The extension is added only when the last name part has no dot; a dot in a folder name
        // does not count, and any extension, in any case, is kept.
        QTest::newRow("no extension") << "/cogs/door2"
                                      << "/cogs/door2.cog";
        QTest::newRow("cog") << "/cogs/door2.cog"
                             << "/cogs/door2.cog";
        QTest::newRow("upper case") << "/cogs/DOOR2.COG"
                                    << "/cogs/DOOR2.COG";
        QTest::newRow("another extension") << "/cogs/door2.txt"
                                           << "/cogs/door2.txt";
        QTest::newRow("a dot in the folder only") << "/cogs.old/door2"
                                                  << "/cogs.old/door2.cog";
        QTest::newRow("a dot in the name") << "/cogs/door.v2"
                                           << "/cogs/door.v2";
        QTest::newRow("nothing chosen") << ""
                                        << "";
    }
    void cogExtensionAddedOnlyWhenNoneTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(CogFile::withCogExtension(typed), saved);
    }

    void emptyFileReads()
    {
        // An empty file must read as present content of no bytes, not as a failure.
        const QString path = environment_->write(QStringLiteral("empty.cog"), QByteArray());
        const auto content = CogFile::read(path);
        QVERIFY(content.has_value());
        QVERIFY(content->utf8.isEmpty());
    }

    void writeReplacesWhole()
    {
        const QString path = environment_->write(QStringLiteral("a.cog"), "old content that is long");
        // The new text is shorter than the old, so the read also proves no tail of the old content
        // survives.
        QVERIFY(CogFile::write(path, "new"));
        QCOMPARE(TestEnvironment::read(path), QByteArray("new"));
    }

    void failedWriteLeavesOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("under a regular file") << "plain.cog/x.cog";
        QTest::newRow("a folder") << "folder.cog";
        QTest::newRow("missing folder") << "nowhere/x.cog";
    }
    void failedWriteLeavesOldFile()
    {
        QFETCH(QString, name);
        environment_->write(QStringLiteral("plain.cog"), "keep me");
        QDir().mkpath(environment_->file(QStringLiteral("folder.cog")));
        // Each target fails differently: its parent is a file, it is a folder, or its folder does
        // not exist; the file and folder beside it must stay as they were.
        QVERIFY(!CogFile::write(environment_->file(name), "new"));
        QCOMPARE(TestEnvironment::read(environment_->file(QStringLiteral("plain.cog"))), QByteArray("keep me"));
        QVERIFY(QFileInfo(environment_->file(QStringLiteral("folder.cog"))).isDir());
    }

    // A FIFO with no writer would block a plain open for ever; a device streams without end.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("failure");
        // A FIFO, a device and a folder all exist but are not regular, while a missing path has
        // nothing to classify and so is merely unreadable.
        QTest::newRow("FIFO") << "fifo" << int(CogFile::ReadFailure::NotRegularFile);
        QTest::newRow("endless device") << "/dev/zero" << int(CogFile::ReadFailure::NotRegularFile);
        QTest::newRow("folder") << "folder" << int(CogFile::ReadFailure::NotRegularFile);
        QTest::newRow("missing") << "missing" << int(CogFile::ReadFailure::Unreadable);
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, path);
        QFETCH(int, failure);
        // The FIFO is made anew for each row, since each row starts in a fresh environment.
        QVERIFY(::mkfifo(QFile::encodeName(environment_->file(QStringLiteral("fifo"))).constData(), 0600) == 0);
        QDir().mkpath(environment_->file(QStringLiteral("folder")));
        // Absolute paths such as the device are used as they stand; the rest name files in the
        // test folder.
        const QString full = path.startsWith(QLatin1Char('/')) ? path : environment_->file(path);
        QElapsedTimer clock;
        clock.start();
        const CogFile::ReadResult result = CogFile::readBytes(full);
        QCOMPARE(int(result.failure), failure);
        // A blocking open of the FIFO or an endless read of the device would run past this bound.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!CogFile::exists(full));
        QVERIFY(!CogFile::regularFileSize(full).has_value());
    }

    void sizeLimit()
    {
        const QString path = environment_->write(QStringLiteral("ten.cog"), "0123456789");
        // The limit is inclusive: ten bytes are refused under a limit of 9 and read whole under a
        // limit of 10.
        QCOMPARE(int(CogFile::readBytes(path, 9).failure), int(CogFile::ReadFailure::TooLarge));
        QCOMPARE(CogFile::readBytes(path, 10).bytes, QByteArray("0123456789"));
        QCOMPARE(CogFile::regularFileSize(path), std::optional<qint64>(10));
        // A 2 GB file (sparse: it takes no room) is refused before anything is allocated.
        const QString huge = environment_->file(QStringLiteral("huge.cog"));
        QFile file(huge);
        // qint64(2) << 30 is 2147483648 bytes; resize makes the file that long without writing its
        // bytes, and the default limit of readBytes refuses it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30));
        file.close();
        QCOMPARE(int(CogFile::readBytes(huge).failure), int(CogFile::ReadFailure::TooLarge));
    }

    // A name that is not valid UTF-8 is shown with U+FFFD by Qt; the file still opens and saves.
    void nameThatIsNotUtf8()
    {
        // The octal escape puts a single byte in the name that is not valid UTF-8 on its own, so
        // the name is built as bytes and the file made with POSIX open.
        const QByteArray native = QFile::encodeName(environment_->folder()) + "/lat\351in.cog";
        {
            QFile file;
            // QFile adopts the descriptor and, with AutoCloseHandle, closes it when the block
            // ends.
            QVERIFY(file.open(::open(native.constData(), O_CREAT | O_WRONLY, 0644), QIODevice::WriteOnly,
                QFileDevice::AutoCloseHandle));
            file.write("old");
        }
        const QString shown = QFile::decodeName(native);
        QVERIFY(shown.contains(QChar::ReplacementCharacter));
        // The shown name holds a replacement character, yet reading and saving through it must
        // reach the file of the original bytes.
        QCOMPARE(CogFile::readBytes(shown).bytes, QByteArray("old"));
        QVERIFY(CogFile::write(shown, "new"));
        QFile check;
        // The check reopens by the raw bytes, so it reads the very file that existed before the
        // save.
        QVERIFY(check.open(::open(native.constData(), O_RDONLY), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(check.readAll(), QByteArray("new"));
        // Still one file: the save wrote the file it read, not a new one of a UTF-8 name.
        QCOMPARE(namesIn(environment_->folder()), QList<QByteArray>{"lat\351in.cog"});
        // Qt could not remove it either.
        ::unlink(native.constData());
    }

    // What a save keeps: everything about the file but its bytes.
    void saveKeepsOwnerGroupAndMode()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to give the file to another user");
        const QString path = environment_->write(QStringLiteral("theirs.cog"), "their old text");
        // The file is handed to an owner and group other than root, which a save that made a new
        // file as root would not keep.
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(CogFile::write(path, "root's new text"));
        const struct stat after = statOf(path);
        QCOMPARE(after.st_uid, uid_t(65534));
        QCOMPARE(after.st_gid, gid_t(65534));
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file type bits.
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(TestEnvironment::read(path), QByteArray("root's new text"));
    }

    void saveKeepsAclAndAttributes()
    {
        const QString path = environment_->write(QStringLiteral("shared.cog"), "old");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        // Without setfacl or user attributes on this file system the test skips rather than fails.
        if (!runs(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:rw"), path})
            || ::setxattr(QFile::encodeName(path).constData(), "user.mirlet", "kept", 4, 0) != 0)
            QSKIP("setfacl or user attributes are not available here");
        // getfacl -c leaves out its header, so only the entries are compared.
        const QString aclBefore = run(QStringLiteral("getfacl"), {QStringLiteral("-c"), path});
        const mode_t modeBefore = statOf(path).st_mode;
        QVERIFY(CogFile::write(path, "new"));
        QCOMPARE(run(QStringLiteral("getfacl"), {QStringLiteral("-c"), path}), aclBefore);
        // The expected entry must be present, so two empty listings cannot pass as equal.
        QVERIFY(aclBefore.contains(QStringLiteral("user:nobody:rw-")));
        QCOMPARE(statOf(path).st_mode, modeBefore);
        // The buffer starts zeroed, so the four bytes read are followed by a terminator for
        // QByteArray.
        char value[16] = {};
        QCOMPARE(::getxattr(QFile::encodeName(path).constData(), "user.mirlet", value, sizeof value), ssize_t(4));
        QCOMPARE(QByteArray(value), QByteArray("kept"));
        QCOMPARE(TestEnvironment::read(path), QByteArray("new"));
    }

    void saveKeepsHardLinksTogether()
    {
        const QString path = environment_->write(QStringLiteral("one.cog"), "old text");
        const QString other = environment_->file(QStringLiteral("other.cog"));
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
        // A save that replaced the file under a new inode would split the two names and leave
        // other.cog with the old text.
        const ino_t inode = statOf(path).st_ino;
        QVERIFY(CogFile::write(path, "new and longer text"));
        QCOMPARE(TestEnvironment::read(other), QByteArray("new and longer text"));
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
        // A shorter text written through the other name checks that the shared file is cut to the
        // new length.
        QVERIFY(CogFile::write(other, "short"));
        QCOMPARE(TestEnvironment::read(path), QByteArray("short"));
    }

    void saveThroughSymbolicLink()
    {
        const QString target = environment_->write(QStringLiteral("real.cog"), "old");
        const QString link = environment_->file(QStringLiteral("link.cog"));
        // The link target is relative, so it resolves against the folder of the link.
        QVERIFY(QFile::link(QStringLiteral("real.cog"), link));
        QVERIFY(CogFile::write(link, "new"));
        // The link must remain a link, not be replaced by a regular file holding the text.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(TestEnvironment::read(target), QByteArray("new"));
        // A link to a file not yet made makes that file.
        const QString dangling = environment_->file(QStringLiteral("dangling.cog"));
        // The link points at a file that does not exist yet; the save must create it there.
        QVERIFY(QFile::link(QStringLiteral("made.cog"), dangling));
        QVERIFY(CogFile::write(dangling, "made"));
        QVERIFY(QFileInfo(dangling).isSymLink());
        QCOMPARE(TestEnvironment::read(environment_->file(QStringLiteral("made.cog"))), QByteArray("made"));
    }

    void newFileFollowsUmaskAndNoTemporaryStays()
    {
        // With umask 022 a new file gets 0666 & ~022, which is 0644; the old mask is put back
        // right after the save so later tests see it.
        const mode_t old = ::umask(022);
        const QString path = environment_->file(QStringLiteral("fresh.cog"));
        QVERIFY(CogFile::write(path, "x"));
        ::umask(old);
        QCOMPARE(statOf(path).st_mode & 07777, mode_t(0644));
        // Hidden names are listed too, so a temporary left behind would show.
        QCOMPARE(QDir(environment_->folder()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("fresh.cog")});
    }

    // A file the user may not write is not saved, though its folder would let a new file take its
    // place: not by its mode, not by its ACL, not with the immutable flag.
    void unwritableFileIsKept_data()
    {
        QTest::addColumn<QString>("protection");
        QTest::newRow("mode 0444") << "mode";
        QTest::newRow("ACL without write") << "acl";
        QTest::newRow("immutable flag") << "immutable";
    }
    void unwritableFileIsKept()
    {
        QFETCH(QString, protection);
        // The ACL shuts the file to a user its mode would let write it, so the file is another
        // user's, in a folder everyone may write.
        QTemporaryDir shared;
        // The shared folder lets any user write, so replacing the file there would be possible;
        // only refusing to touch the file itself keeps it.
        QVERIFY(shared.isValid() && ::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0);
        // Only the ACL row needs the shared folder; the other rows use the test folder.
        const QString folder = protection == QLatin1String("acl") ? shared.path() : environment_->folder();
        const QString path = folder + QStringLiteral("/kept.cog");
        const QByteArray old("old text");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        // The ordinary user is held only across the save and dropped before the checks.
        std::unique_ptr<AsOrdinaryUser> user;
        bool immutable = false;
        if (protection == QLatin1String("mode")) {
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
            // Root may write any file whatever its mode.
            user = std::make_unique<AsOrdinaryUser>(environment_->folder());
            QVERIFY(user->ready());
        } else if (protection == QLatin1String("acl")) {
            if (::geteuid() != 0)
                QSKIP("needs root to make a file of another user");
            // Mode 0666 lets everyone write, so only the ACL entry narrows access for the named
            // user to reading.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
            if (!runs(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:r"), path}))
                QSKIP("setfacl is not available here");
            user = std::make_unique<AsOrdinaryUser>(environment_->folder());
            QVERIFY(user->ready());
        } else {
            if (::geteuid() != 0)
                QSKIP("needs root to set the immutable flag");
            // chattr fails where the file system has no such flag, and the row then skips.
            immutable = runs(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
            if (!immutable)
                QSKIP("the file system here has no immutable flag");
        }
        const struct stat before = statOf(path);
        const bool written = CogFile::write(path, "new text");
        user.reset();
        // The flag is cleared before any check, so a failing check does not leave a file that the
        // test folder's removal cannot delete.
        if (immutable)
            QVERIFY(runs(QStringLiteral("chattr"), {QStringLiteral("-i"), path}));
        QVERIFY(!written);
        QCOMPARE(TestEnvironment::read(path), old);
        const struct stat after = statOf(path);
        // Same inode and mode: the file was neither replaced nor altered.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        // System entries are listed too, so no leftover of any kind besides the cog passes.
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("kept.cog")});
    }

    // A save killed half way leaves its temporary file beside the cog; the next save into that
    // folder removes it, and only such a file of a process that is gone.
    void saveRemovesTemporariesOfKilledSaves()
    {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        // The id of a process that has already exited stands for a save that was killed.
        const qint64 gone = ended.processId();
        QVERIFY(ended.waitForFinished());
        QProcess running;
        // A sleeping process keeps its id alive for the whole save, standing for a save still
        // under way.
        running.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(running.waitForStarted());
        const qint64 alive = running.processId();

        const QString cog = environment_->write(QStringLiteral("level/a.cog"), "old");
        // Only a name of this exact form is a dead save's temporary: a leading dot, the prefix,
        // the id of an ended process, a dash and a suffix.
        const QString killed = QStringLiteral(".mirlet-save-%1-Ab12Cd").arg(gone);
        // Each kept name differs from that form in one part: a living id, no id, no leading dot,
        // or an extra extension.
        const QStringList kept{QStringLiteral(".mirlet-save-%1-Ab12Cd").arg(alive), // a save under way
            QStringLiteral(".mirlet-save-notes"), QStringLiteral("mirlet-save-%1-Ab12Cd").arg(gone),
            QStringLiteral(".mirlet-save-%1-Ab12Cd.cog").arg(gone)};
        // Every candidate gets the same 4096 bytes, so nothing about content tells them apart.
        for (const QString& name : kept + QStringList{killed})
            environment_->write(QStringLiteral("level/") + name, QByteArray(4096, 'x'));
        // Another folder's are left for a save there.
        environment_->write(killed, "x");

        QVERIFY(CogFile::write(cog, "new"));
        // The sleeping process is killed only after the save, so its id was live throughout.
        running.kill();
        running.waitForFinished();
        QStringList expected = kept + QStringList{QStringLiteral("a.cog")};
        expected.sort();
        QStringList left = QDir(environment_->file(QStringLiteral("level"))).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, expected);
        // The temporary in the parent folder survives, since cleaning is limited to the folder the
        // save wrote into.
        QVERIFY(QFile::exists(environment_->file(killed)));
        QCOMPARE(TestEnvironment::read(cog), QByteArray("new"));
    }

    // On a full disk neither way of saving touches the old file.
    void fullDiskKeepsOldFile_data()
    {
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("replaced at once") << false;
        QTest::newRow("rewritten in place") << true;
    }
    void fullDiskKeepsOldFile()
    {
        QFETCH(bool, hardLinked);
        SmallDisk disk(64);
        if (!disk.available())
            QSKIP("needs root to mount a small disk");
        const QByteArray old(6000, 'o');
        const QString path = disk.file(QStringLiteral("level.cog"));
        // The first save happens while the disk still has room and must succeed.
        QVERIFY(CogFile::write(path, old));
        // A second name makes the file hard-linked, which the row name calls the
        // rewritten-in-place way of saving.
        if (hardLinked)
            QVERIFY(::link(QFile::encodeName(path).constData(),
                        QFile::encodeName(disk.file(QStringLiteral("alias.cog"))).constData())
                == 0);
        // Once the disk is filled, the 60000 new bytes cannot fit.
        disk.fill();
        QVERIFY(!CogFile::write(path, QByteArray(60000, 'n')));
        QCOMPARE(TestEnvironment::read(path), old);
        // The link count is unchanged: the alias still shares the file, and no extra name was
        // linked to it.
        QCOMPARE(statOf(path).st_nlink, nlink_t(hardLinked ? 2 : 1));
        QDir folder(disk.path());
        // The entry count is fixed per row, so a temporary left by the failed save would add one.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), hardLinked ? 3 : 2);
    }

private:
    // Made in init and destroyed in cleanup around every test function and data row.
    std::unique_ptr<TestEnvironment> environment_;
};

QTEST_GUILESS_MAIN(TestCogFile)
#include "tst_cogfile.moc"
