#include "core/CogFile.h"

#include "core/NativePath.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Closes a file descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : fd_(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now and says whether the close succeeded (some file systems report write errors
    // only here).
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const QByteArray& bytes, off_t offset)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(left), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
        offset += written;
    }
    return true;
}

// Reads up to `size` bytes from the start; the file may have changed size since it was measured.
std::optional<QByteArray> readAll(int fd, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < size) {
        const ssize_t got = ::pread(fd, bytes.data() + filled, size_t(size - filled), filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a path names at the end of its chain of symbolic links, even when that file does not
// exist yet, so that saving through a link writes the file it points at.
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
    QByteArray temporary = folder + "/.mirlet-save-XXXXXX";
    const int created = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (created < 0)
        return original ? Outcome::CannotCarry : Outcome::Failed;
    Descriptor fd(created);
    auto discard = [&temporary](Outcome outcome) {
        ::unlink(temporary.constData());
        return outcome;
    };
    if (!writeAll(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0)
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
bool rewriteInPlace(const QByteArray& target, const struct stat& original, const QByteArray& bytes)
{
    const Descriptor fd(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || opened.st_ino != original.st_ino
        || opened.st_dev != original.st_dev || !S_ISREG(opened.st_mode))
        return false;
    const auto old = readAll(fd.get(), opened.st_size);
    if (!old)
        return false;
    // Claim the room first: on a full disk the file is not touched at all.
    if (bytes.size() > old->size()) {
        const int claimed = ::posix_fallocate(fd.get(), 0, bytes.size());
        if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL)
            return false;
    }
    if (writeAll(fd.get(), bytes, 0) && ::ftruncate(fd.get(), bytes.size()) == 0 && ::fsync(fd.get()) == 0)
        return true;
    writeAll(fd.get(), *old, 0);
    ::ftruncate(fd.get(), old->size());
    ::fsync(fd.get());
    return false;
}

}

namespace CogFile {

ReadResult readBytes(const QString& path, qint64 limit)
{
    if (path.isEmpty())
        return {{}, ReadFailure::Unreadable};
    return readNativeBytes(NativePath::encode(path), limit);
}

ReadResult readNativeBytes(const QByteArray& native, qint64 limit)
{
    if (native.isEmpty())
        return {{}, ReadFailure::Unreadable};
    const Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0)
        return {{}, ReadFailure::Unreadable};
    if (!S_ISREG(info.st_mode))
        return {{}, ReadFailure::NotRegularFile};
    if (info.st_size > limit)
        return {{}, ReadFailure::TooLarge};
    try {
        auto bytes = readAll(fd.get(), info.st_size);
        if (!bytes)
            return {{}, ReadFailure::Unreadable};
        return {std::move(*bytes), ReadFailure::None};
    } catch (const std::bad_alloc&) {
        return {{}, ReadFailure::OutOfMemory};
    }
}

std::optional<qint64> regularFileSize(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(NativePath::encode(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return qint64(info.st_size);
}

std::optional<BoxText> read(const QString& path)
{
    ReadResult result = readBytes(path);
    if (!result.ok())
        return std::nullopt;
    try {
        return boxTextOf(result.bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool write(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    const QByteArray target = linkTarget(NativePath::encode(path));
    struct stat original;
    if (::stat(target.constData(), &original) != 0)
        return errno == ENOENT && replaceAtomically(target, bytes, nullptr) == Outcome::Written;
    if (!S_ISREG(original.st_mode))
        return false;
    // Another name of the file would keep the old bytes if the file were replaced.
    if (original.st_nlink == 1) {
        switch (replaceAtomically(target, bytes, &original)) {
        case Outcome::Written: return true;
        case Outcome::Failed: return false;
        case Outcome::CannotCarry: break;
        }
    }
    return rewriteInPlace(target, original, bytes);
}

bool exists(const QString& path)
{
    return regularFileSize(path).has_value();
}

}
