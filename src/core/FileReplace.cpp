#include "core/FileReplace.h"

#include "core/NativePath.h"
#include "core/PosixFile.h"

#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// ".mirlet-save-<process id>-<six letters or digits>": the process that writes it, so that a
// later start can tell the files of a save that was killed from those of a save under way.
const QByteArray TemporaryPrefix = QByteArrayLiteral(".mirlet-save-");

const QRegularExpression& temporaryName()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.mirlet-save-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    return pattern;
}

bool processRuns(pid_t process)
{
    return ::kill(process, 0) == 0 || errno == EPERM;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray linkTarget(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
        if (length <= 0)
            return path;
        const QByteArray link(target, length);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return path;
}

void syncFolder(const QByteArray& folder)
{
    const Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// Whether the user may write the file itself: the folder may allow a rename over a file that its
// mode, its ACL or an immutable flag shuts. Opening it for writing asks the system all of these at
// once, and changes nothing.
bool mayWrite(const QByteArray& target)
{
    const Descriptor fd(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return fd.valid();
}

// Copies every extended attribute (the ACL included: it is one) from one open file to another;
// false when one of them cannot be carried over.
bool copyAttributes(int from, int to)
{
    const ssize_t listSize = ::flistxattr(from, nullptr, 0);
    if (listSize < 0)
        return errno == ENOTSUP;
    QByteArray names(listSize, Qt::Uninitialized);
    const ssize_t got = ::flistxattr(from, names.data(), size_t(names.size()));
    if (got < 0)
        return false;
    names.truncate(got);
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (valueSize < 0)
            return false;
        QByteArray value(valueSize, Qt::Uninitialized);
        const ssize_t read = ::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (read < 0 || ::fsetxattr(to, name.constData(), value.constData(), size_t(read), 0) != 0)
            return false;
    }
    return true;
}

enum class Outcome { Written, Failed, CannotCarry };

// Writes the bytes to a new file beside `target` and renames it over `target`. With `original`,
// the new file first takes on the old file's owner, group, mode and attributes; CannotCarry when
// it cannot, with nothing changed.
Outcome replaceAtomically(const QByteArray& target, const QByteArray& bytes, const struct stat* original)
{
    const QByteArray folder = folderOf(target);
    QByteArray temporary = folder + '/' + TemporaryPrefix + QByteArray::number(::getpid()) + "-XXXXXX";
    const int created = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (created < 0)
        return original ? Outcome::CannotCarry : Outcome::Failed;
    Descriptor fd(created);
    // Held until the file is renamed: a program on another machine sharing the folder sees the
    // file in use whatever its process id means there.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
    auto discard = [&temporary](Outcome outcome) {
        ::unlink(temporary.constData());
        return outcome;
    };
    if (!writeAllAt(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0)
        return discard(Outcome::Failed);
    if (original) {
        if ((original->st_uid != ::geteuid() || original->st_gid != ::getegid())
            && ::fchown(fd.get(), original->st_uid, original->st_gid) != 0)
            return discard(Outcome::CannotCarry);
        const Descriptor source(::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!source.valid() || !copyAttributes(source.get(), fd.get()))
            return discard(Outcome::CannotCarry);
        if (::fchmod(fd.get(), original->st_mode & 07777) != 0)
            return discard(Outcome::CannotCarry);
        struct stat carried;
        if (::fstat(fd.get(), &carried) != 0 || carried.st_uid != original->st_uid || carried.st_gid != original->st_gid
            || carried.st_mode != original->st_mode)
            return discard(Outcome::CannotCarry);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd.get(), 0666 & ~mask) != 0)
            return discard(Outcome::Failed);
    }
    if (!fd.close())
        return discard(Outcome::Failed);
    // A sticky folder lets only the owner replace a file; the old file is still whole then.
    if (::rename(temporary.constData(), target.constData()) != 0)
        return discard(original ? Outcome::CannotCarry : Outcome::Failed);
    syncFolder(folder);
    return Outcome::Written;
}

// Rewrites the file's bytes where they are, so the file stays the same file. The old bytes are
// kept until the new ones are on the disk, and written back if they cannot be.
bool rewriteInPlace(const QString& path, const QByteArray& target, const struct stat& original, const QByteArray& bytes,
    FileReplace::OldBytesKeeper* keeper)
{
    const Descriptor fd(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || opened.st_ino != original.st_ino
        || opened.st_dev != original.st_dev || !S_ISREG(opened.st_mode))
        return false;
    const auto old = readAllOf(fd.get(), opened.st_size);
    if (!old)
        return false;
    // Kept before the room is claimed: a file that grows reads as neither version from then on.
    if (keeper && !keeper->keep(path, *old))
        return false;
    // Claim the room first: on a full disk the file is not touched at all.
    if (bytes.size() > old->size()) {
        const int claimed = ::posix_fallocate(fd.get(), 0, bytes.size());
        if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) {
            if (keeper)
                keeper->release();
            return false;
        }
    }
    if (writeAllAt(fd.get(), bytes, 0) && ::ftruncate(fd.get(), bytes.size()) == 0 && ::fsync(fd.get()) == 0) {
        if (keeper)
            keeper->release();
        return true;
    }
    const bool putBack =
        writeAllAt(fd.get(), *old, 0) && ::ftruncate(fd.get(), old->size()) == 0 && ::fsync(fd.get()) == 0;
    if (keeper && putBack)
        keeper->release();
    return false;
}

// A temporary file of a save whose process is gone: this user's regular file, its process not
// running here, and no lock held on it from elsewhere.
bool isStale(int folder, const char* name, pid_t writer)
{
    if (writer <= 0 || processRuns(writer))
        return false;
    const Descriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    return fd.valid() && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
}

}

namespace FileReplace {

bool write(const QString& path, const QByteArray& bytes, OldBytesKeeper* keeper)
{
    if (path.isEmpty())
        return false;
    const QByteArray target = linkTarget(NativePath::encode(path));
    struct stat original;
    if (::stat(target.constData(), &original) != 0)
        return errno == ENOENT && replaceAtomically(target, bytes, nullptr) == Outcome::Written;
    if (!S_ISREG(original.st_mode) || !mayWrite(target))
        return false;
    // Another name of the file would keep the old bytes if the file were replaced.
    if (original.st_nlink == 1) {
        switch (replaceAtomically(target, bytes, &original)) {
        case Outcome::Written: return true;
        case Outcome::Failed: return false;
        case Outcome::CannotCarry: break;
        }
    }
    return rewriteInPlace(path, target, original, bytes, keeper);
}

void removeStaleTemporariesBeside(const QString& file)
{
    if (file.isEmpty())
        return;
    const QByteArray folder = folderOf(linkTarget(NativePath::encode(file)));
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    const int folderFd = ::dirfd(listing);
    QList<QByteArray> stale;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(TemporaryPrefix))
            continue;
        const auto match = temporaryName().match(QString::fromLatin1(name));
        if (match.hasMatch() && isStale(folderFd, name.constData(), pid_t(match.captured(1).toLongLong())))
            stale.append(name);
    }
    for (const QByteArray& name : std::as_const(stale))
        ::unlinkat(folderFd, name.constData(), 0);
    ::closedir(listing);
}

}
