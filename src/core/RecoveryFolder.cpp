/*
 * Keeps crash-recovery records of open documents in a private folder. Each RecoveryFolder takes a
 * random 32-hex instance id, and all its files are named by that id: per-slot records and edit
 * journals, old-bytes copies of saves in progress, and a lock held while open. write,
 * startJournal, appendJournal and keeperOfOldBytes do nothing until open has taken that lock.
 * claimLeftBehind takes the locks of instances no longer running, replays their journals onto
 * their records and returns them oldest first, listing interrupted saves and set-aside files
 * separately. A record is a header of field lines, then a blank line, then the raw content.
 */
#include "core/RecoveryFolder.h"

#include "core/RecoveryJournal.h"
#include "core/Texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include "core/CogFile.h"
#endif

namespace {

const QByteArray Magic = QByteArrayLiteral("Mirlet2 recovery 1\n");
const QByteArray PathField = QByteArrayLiteral("path ");
const QByteArray ContentField = QByteArrayLiteral("content ");
// "base absent" or "base <size> <modified, ms since the epoch> <digest in hex>".
const QByteArray BaseField = QByteArrayLiteral("base ");
const QByteArray AbsentBase = QByteArrayLiteral("absent");
const QByteArray BytesContent = QByteArrayLiteral("bytes");
const QByteArray TextContent = QByteArrayLiteral("utf8");

const QString LockSuffix = QStringLiteral(".lock");
const QString RecoverySuffix = QStringLiteral(".recovery");
const QString SetAsideSuffix = QStringLiteral(".too-large");
const QString JournalSuffix = QStringLiteral(".journal");
const QString OldBytesSuffix = QStringLiteral(".old");
const QByteArray GenerationField = QByteArrayLiteral("generation ");

// "<instance>.lock", "<instance>-<slot>.recovery", "<instance>-<slot>.journal",
// "<instance>-save-<n>.old" (the old bytes of a file a save rewrites in place) and the temporary
// files "<instance>-<slot>.tmp" and "<instance>-save-<n>.tmp"; an instance is 32 hex digits.
const QRegularExpression& instanceFileName()
{
    // Files of any other name, including ".too-large" ones set aside, never match and are never
    // claimed or deleted.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9a-f]{32})(\\.lock|-[0-9]+\\.(recovery|journal|tmp)|-save-[0-9]+\\.(old|tmp))$"));
    return pattern;
}

// The instances this process runs: a lock of this process's id that is not one of them was left by
// an earlier process that had the same id (after a restart the ids start over).
QSet<QString>& liveInstances()
{
    // This set is shared by every RecoveryFolder of the process, so one object never claims
    // another's files.
    static QSet<QString> instances;
    return instances;
}

std::unique_ptr<QLockFile> makeLock(const QString& file)
{
    auto lock = std::make_unique<QLockFile>(file);
    // Only a dead process makes a lock stale, never its age: an instance runs for days.
    lock->setStaleLockTime(0);
    return lock;
}

#ifdef Q_OS_UNIX
// Loops over partial writes, and a write interrupted by a signal is retried.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}
#endif

// Writes a private file of the folder at once: a temporary file of mode 0600, synced, renamed over
// the target, the folder synced.
bool writeAtomically(const QString& folder, const QString& temporaryFile, const QString& file, const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(file);
    const QByteArray temporary = QFile::encodeName(temporaryFile);
    // The temporary name is this instance's own; one left by a failed write goes first, and a
    // symlink that appeared in its place makes the exclusive create fail instead of being followed.
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The fsync comes before rename so the target name never points at bytes still only in memory.
    // Without it, a crash could leave a short or empty record under the real name.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.constData());
        return false;
    }
    // rename() replaces whatever has the target's name, a symlink included, without following it.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    // Syncing the folder makes the rename itself durable. If the folder cannot be opened, that
    // step is skipped and the write still counts as done.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
#else
    Q_UNUSED(folder);
    Q_UNUSED(temporaryFile);
    // On other platforms the temporary name is unused and the write goes through CogFile::write.
    return CogFile::write(file, bytes);
#endif
}

// Keeps the old bytes of one save's file as a record of the file's path and those bytes.
class OldBytesCopy : public FileReplace::OldBytesKeeper {
public:
    // name is "<instance>-save-<n>", so both file names match instanceFileName and are found by
    // claimLeftBehind after a crash.
    OldBytesCopy(const QString& folder, const QString& name)
        : folder_(folder)
        , file_(folder + QLatin1Char('/') + name + OldBytesSuffix)
        , temporary_(folder + QLatin1Char('/') + name + QStringLiteral(".tmp"))
    {
    }

    // The absolute path keeps the record valid whatever the current folder is at recovery. The
    // catch turns a failed allocation of the encoded copy into false instead of an exception.
    bool keep(const QString& path, const QByteArray& oldBytes) override
    {
        RecoveryRecord record;
        record.path = QFileInfo(path).absoluteFilePath();
        record.content = oldBytes;
        try {
            return writeAtomically(folder_, temporary_, file_, RecoveryFolder::encode(record));
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // Any copy still present at the next start is handled by interruptedSave as a save that may
    // not have finished.
    void release() override { QFile::remove(file_); }

private:
    const QString folder_;
    const QString file_;
    const QString temporary_;
};

// A base the record cannot state reads as none: the file then counts as changed.
std::optional<DiskCopy::Version> decodeBase(const QByteArray& field)
{
    // encode writes "absent" for a base that does not exist, and "-" for an empty digest. For
    // example, "5 1000 ab" gives size 5, modified 1000 and a one-byte digest 0xab, while "5 x ab"
    // fails on the number and gives nullopt.
    if (field == AbsentBase)
        return DiskCopy::Version{};
    const QList<QByteArray> parts = field.split(' ');
    if (parts.size() != 3)
        return std::nullopt;
    bool sizeOk = false;
    bool modifiedOk = false;
    DiskCopy::Version version{true, parts.at(0).toLongLong(&sizeOk), parts.at(1).toLongLong(&modifiedOk),
        parts.at(2) == "-" ? QByteArray() : QByteArray::fromHex(parts.at(2))};
    if (!sizeOk || !modifiedOk || version.size < 0)
        return std::nullopt;
    return version;
}

// The bytes of a recovery file: only a regular file of the user's own, never through a symlink.
std::optional<QByteArray> readRecoveryFile(const QString& path)
{
#ifdef Q_OS_UNIX
    // The user, kind and owner checks run on the descriptor already opened, so they describe the
    // very file that is read. O_NONBLOCK keeps a FIFO at the name from blocking.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    // Once opened, the QFile owns fd and closes it itself; only a failed open leaves the close to
    // this code.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
#endif
    try {
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}

BoxText RecoveryRecord::text() const
{
    return utf8Text ? boxTextOfUtf8(content) : boxTextOf(content);
}

QString RecoveryFolder::defaultPath()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Recovery files are state in the XDG sense: kept across restarts, of no use elsewhere.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME is used; a relative or empty one falls back to
    // ~/.local/state.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Mirlet2/recovery");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Mirlet2/recovery");
#endif
}

// A fresh id per object keeps two objects, in one process or two, from ever writing the same
// names.
RecoveryFolder::RecoveryFolder(const QString& path)
    : path_(path)
    , instance_(QUuid::createUuid().toString(QUuid::Id128))
{
}

RecoveryFolder::~RecoveryFolder()
{
    // Claimed locks go first, then the own one, which QLockFile deletes on unlock. The instance
    // leaves the live set, so this process could later claim the records left in the folder.
    releaseClaims();
    if (lock_) {
        lock_->unlock();
        liveInstances().remove(instance_);
    }
}

bool RecoveryFolder::makeFolder()
{
    // Parents are made with default modes and their failure is ignored; the mkdir below reports
    // it.
    QDir().mkpath(QFileInfo(path_).absolutePath());
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path_);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        problem_ = Texts::recoveryFolderNotMade(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat status {};
    // lstat makes a symlink at the path fail as not a folder instead of being followed.
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        problem_ = Texts::recoveryFolderNotFolder(path_);
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        problem_ = Texts::recoveryFolderNotOwn(path_);
        return false;
    }
    // A folder of the user's own that others may enter is closed, not refused.
    if ((status.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        problem_ = Texts::recoveryFolderOpenToOthers(path_);
        return false;
    }
    return true;
#else
    if (!QDir().mkpath(path_)) {
        problem_ = Texts::recoveryFolderNotMade(path_, QString());
        return false;
    }
    return true;
#endif
}

bool RecoveryFolder::open()
{
    // Once open, repeated calls succeed at once. problem_ is cleared so a retry never reports an
    // earlier reason.
    if (lock_)
        return true;
    problem_.clear();
    if (!makeFolder())
        return false;
    auto lock = makeLock(path_ + QLatin1Char('/') + instance_ + LockSuffix);
    if (!lock->tryLock(0)) {
        problem_ = Texts::recoveryFolderNotMade(path_, QString());
        return false;
    }
    lock_ = std::move(lock);
    // Registering the id keeps claim, in any RecoveryFolder of this process, from taking this live
    // instance's lock as stale.
    liveInstances().insert(instance_);
    return true;
}

QString RecoveryFolder::fileOf(int slot) const
{
    // For slot 3 this gives "<path>/<instance>-3.recovery": the first arg fills %1 and %2, the
    // second fills %3.
    return QStringLiteral("%1/%2-%3").arg(path_, instance_).arg(slot) + RecoverySuffix;
}

bool RecoveryFolder::write(int slot, const RecoveryRecord& record)
{
    if (!lock_)
        return false;
    return writeAtomically(
        path_, QStringLiteral("%1/%2-%3.tmp").arg(path_, instance_).arg(slot), fileOf(slot), encode(record));
}

QString RecoveryFolder::journalOf(int slot) const
{
    return QStringLiteral("%1/%2-%3").arg(path_, instance_).arg(slot) + JournalSuffix;
}

// O_TRUNC drops any entries from an earlier journal of the slot. The header stores the generation,
// which applyJournal later hands to RecoveryJournal::replay with the record's own generation.
bool RecoveryFolder::startJournal(int slot, quint64 generation)
{
    if (!lock_)
        return false;
#ifdef Q_OS_UNIX
    const int fd = ::open(
        QFile::encodeName(journalOf(slot)).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, RecoveryJournal::header(generation));
    return ::close(fd) == 0 && written;
#else
    return CogFile::write(journalOf(slot), RecoveryJournal::header(generation));
#endif
}

bool RecoveryFolder::appendJournal(int slot, const QByteArray& entries)
{
    if (!lock_)
        return false;
#ifdef Q_OS_UNIX
    // Without O_CREAT, appending fails unless startJournal has made the journal first.
    const int fd = ::open(QFile::encodeName(journalOf(slot)).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, entries);
    return ::close(fd) == 0 && written;
#else
    QFile journal(journalOf(slot));
    return journal.open(QIODevice::Append) && journal.write(entries) == entries.size();
#endif
}

void RecoveryFolder::remove(int slot)
{
    // The journal goes first. A record left alone by a crash in between is still usable, while
    // claimLeftBehind reads journals only through their records.
    QFile::remove(journalOf(slot));
    QFile::remove(fileOf(slot));
}

std::unique_ptr<FileReplace::OldBytesKeeper> RecoveryFolder::keeperOfOldBytes()
{
    if (!lock_)
        return nullptr;
    // nextKeeper_ gives each keeper its own number, so overlapping saves never share a copy.
    return std::make_unique<OldBytesCopy>(path_, QStringLiteral("%1-save-%2").arg(instance_).arg(nextKeeper_++));
}

bool RecoveryFolder::claim(const QString& instance)
{
    auto lock = makeLock(path_ + QLatin1Char('/') + instance + LockSuffix);
    qint64 pid = 0;
    QString hostName;
    QString application;
    // QLockFile sees its own pid as alive and would never call such a lock stale. A lock with this
    // pid whose instance is not live here is removed before trying.
    if (lock->getLockInfo(&pid, &hostName, &application) && pid == QCoreApplication::applicationPid()
        && !liveInstances().contains(instance))
        lock->removeStaleLockFile();
    if (!lock->tryLock(0))
        return false;
    // Held claims keep another running process from taking the same leftovers until releaseClaims.
    claims_.push_back(std::move(lock));
    return true;
}

void RecoveryFolder::applyJournal(LeftBehind& left)
{
    const QFileInfo journal(left.journal);
    // A missing or oversized journal leaves the record's content as it was.
    if (!journal.exists() || journal.size() > MaxRecordBytes)
        return;
    const auto edits = readRecoveryFile(left.journal);
    if (!edits)
        return;
    try {
        QByteArray text = left.record.text().utf8;
        // Only when replay reports applied entries is the content replaced. The written time then
        // becomes the journal's, so sorting reflects the last edit.
        if (RecoveryJournal::replay(text, *edits, left.record.generation) > 0) {
            left.record.content = std::move(text);
            left.record.utf8Text = true;
            left.record.written = journal.lastModified();
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "mirlet: %s\n", qPrintable(Texts::recoveryFileUnreadable(left.journal)));
    }
}

QList<RecoveryFolder::LeftBehind> RecoveryFolder::claimLeftBehind()
{
    // Both lists are cleared even when the folder is not open, so they never show an earlier scan.
    setAside_.clear();
    interruptedSaves_.clear();
    QList<LeftBehind> result;
    if (!lock_)
        return result;
    const QDir folder(path_);
    const QStringList names = folder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    QStringList instances;
    for (const QString& name : names) {
        const auto match = instanceFileName().match(name);
        if (match.hasMatch() && !instances.contains(match.captured(1)))
            instances.append(match.captured(1));
    }
    QList<QPair<QDateTime, LeftBehind>> found;
    QList<QPair<QDateTime, LeftBehind>> interrupted;
    for (const QString& instance : instances) {
        // An instance is skipped if it is this object's own, live in this process, or locked by a
        // running process.
        if (instance == instance_ || liveInstances().contains(instance) || !claim(instance))
            continue;
        for (const QString& name : names) {
            // A 32-digit prefix plus a full match guarantees the name belongs to exactly this
            // instance.
            if (!name.startsWith(instance) || !instanceFileName().match(name).hasMatch())
                continue;
            const QString file = folder.filePath(name);
            if (name.endsWith(QLatin1String(".tmp"))) {
                QFile::remove(file); // a write that the instance's death interrupted
                continue;
            }
            if (name.endsWith(OldBytesSuffix)) {
                if (auto save = interruptedSave(file))
                    interrupted.append({save->record.written, *save});
                continue;
            }
            if (!name.endsWith(RecoverySuffix))
                continue;
            // Oversized records are set aside before any read, so their size never has to fit in
            // memory.
            if (QFileInfo(file).size() > MaxRecordBytes) {
                setAside(file);
                continue;
            }
            // The journal name follows from the record's name, for example "<instance>-3.recovery"
            // gives "<instance>-3.journal".
            LeftBehind left{file, file.chopped(RecoverySuffix.size()) + JournalSuffix, {}};
            const auto bytes = readRecoveryFile(file);
            if (!bytes || !decode(*bytes, left.record)) {
                std::fprintf(stderr, "mirlet: %s\n", qPrintable(Texts::recoveryFileUnreadable(file)));
                // An unreadable record is reported and stays in place; it is neither returned nor
                // removed.
                continue;
            }
            left.record.written = QFileInfo(file).lastModified();
            applyJournal(left);
            found.append({left.record.written, left});
        }
    }
    // Oldest first; names were listed sorted, so equal times keep name order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : found)
        result.append(entry.second);
    std::stable_sort(
        interrupted.begin(), interrupted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : interrupted)
        interruptedSaves_.append(entry.second);
    return result;
}

std::optional<RecoveryFolder::LeftBehind> RecoveryFolder::interruptedSave(const QString& file)
{
    // No cog is larger than what a record may hold; such a copy is not one of ours.
    const QFileInfo info(file);
    if (info.size() > MaxRecordBytes) {
        setAside(file);
        return std::nullopt;
    }
    LeftBehind left{file, QString(), {}};
    const auto bytes = readRecoveryFile(file);
    // A copy without a path cannot be put back and is treated as unreadable.
    if (!bytes || !decode(*bytes, left.record) || left.record.path.isEmpty()) {
        std::fprintf(stderr, "mirlet: %s\n", qPrintable(Texts::recoveryFileUnreadable(file)));
        return std::nullopt;
    }
    left.record.written = info.lastModified();
    const QFileInfo saved(left.record.path);
    // The size is compared first, so the file is read only when it could match. If the file still
    // holds exactly the old bytes, the save never changed it and the copy is deleted.
    if (saved.isFile() && saved.size() == left.record.content.size()) {
        const CogFile::ReadResult now = CogFile::readBytes(left.record.path);
        if (now.ok() && now.bytes == left.record.content) {
            QFile::remove(file);
            return std::nullopt;
        }
    }
    return left;
}

void RecoveryFolder::setAside(const QString& file)
{
    // Renamed out of the names the folder offers, kept for the user to deal with by hand.
    const QString aside = file + SetAsideSuffix;
    // The new suffix stops the name matching instanceFileName, so later scans skip it. If the
    // rename fails the file stays and is set aside again next time.
    if (QFile::rename(file, aside))
        setAside_.append(aside);
    else
        std::fprintf(stderr, "mirlet: %s\n", qPrintable(Texts::recoveryFileUnreadable(file)));
}

void RecoveryFolder::discard(const LeftBehind& left)
{
    // Interrupted saves have no journal and carry an empty name here.
    if (!left.journal.isEmpty())
        QFile::remove(left.journal);
    QFile::remove(left.file);
}

void RecoveryFolder::releaseClaims()
{
    // Unlocking removes the claimed lock files; the claimed records remain until discard.
    for (const auto& lock : claims_)
        lock->unlock();
    claims_.clear();
}

QByteArray RecoveryFolder::encode(const RecoveryRecord& record)
{
    QByteArray bytes = Magic;
    // Percent-encoding keeps spaces and newlines in a path from breaking the line format. For
    // example, "/a b" becomes "%2Fa%20b".
    bytes += PathField + QUrl::toPercentEncoding(record.path) + '\n';
    bytes += ContentField + (record.utf8Text ? TextContent : BytesContent) + '\n';
    bytes += GenerationField + QByteArray::number(record.generation) + '\n';
    // The base line is written only when a base is set, so decode leaves it unset otherwise.
    if (record.base) {
        const DiskCopy::Version& base = *record.base;
        bytes += BaseField
            + (base.exists ? QByteArray::number(base.size) + ' ' + QByteArray::number(base.modifiedMs) + ' '
                        + (base.digest.isEmpty() ? QByteArrayLiteral("-") : base.digest.toHex())
                           : AbsentBase)
            + '\n';
    }
    // No length is stored: the blank line ends the header and everything after it is content.
    bytes += '\n';
    bytes += record.content;
    return bytes;
}

bool RecoveryFolder::decode(const QByteArray& bytes, RecoveryRecord& record)
{
    if (!bytes.startsWith(Magic))
        return false;
    // The search starts at Magic's own newline, so a blank line right after Magic is found too.
    // With "path x\n" and then a blank line after Magic, end lands on that field's newline.
    const qsizetype end = bytes.indexOf("\n\n", Magic.size() - 1);
    if (end < 0)
        return false;
    // The slice keeps the last field's newline, so its line is whole. The empty piece that split
    // leaves at the end matches no field.
    const QList<QByteArray> lines = bytes.mid(Magic.size(), end - Magic.size() + 1).split('\n');
    bool hasPath = false;
    bool hasContent = false;
    // Unknown lines are ignored, and a missing generation or base leaves that member of record
    // untouched.
    for (const QByteArray& line : lines) {
        if (line.startsWith(PathField)) {
            record.path = QUrl::fromPercentEncoding(line.mid(PathField.size()));
            hasPath = true;
        } else if (line == ContentField + BytesContent || line == ContentField + TextContent) {
            record.utf8Text = line.endsWith(TextContent);
            hasContent = true;
        } else if (line.startsWith(GenerationField)) {
            record.generation = line.mid(GenerationField.size()).toULongLong();
        } else if (line.startsWith(BaseField)) {
            record.base = decodeBase(line.mid(BaseField.size()));
        }
    }
    if (!hasPath || !hasContent)
        return false;
    // The content may itself contain blank lines, since only the first one ends the header.
    record.content = bytes.mid(end + 2);
    return true;
}
