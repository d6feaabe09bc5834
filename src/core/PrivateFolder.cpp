/*
 * Makes and checks per-user private folders and files. closedToOthers checks the path itself, not
 * a link's target: it must be a folder owned by the effective user with no group or other
 * permission bits. ensure and runtime rely on that check. writeFile runs its own checks on the
 * opened descriptor before changing the file.
 */
#include "core/PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool closedToOthers(const QByteArray& path)
{
    struct stat info;
    // For example, mode 0750 masked with 077 leaves 050, so the folder is refused, while 0700
    // leaves 0.
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 077) == 0;
}

}

namespace PrivateFolder {

bool ensure(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    // An existing folder gets past EEXIST, but mkdir never changes its mode, so one found at 0755
    // makes ensure false rather than being tightened.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return closedToOthers(native);
}

QString runtime()
{
    const QString userRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (userRuntime.startsWith(QLatin1Char('/')) && closedToOthers(QFile::encodeName(userRuntime))) {
        const QString folder = userRuntime + QStringLiteral("/mirlet2");
        if (ensure(folder))
            return folder;
    }
    // The uid makes the name per user, for example "mirlet2-1000" for uid 1000. A folder of that
    // name made by someone else fails the owner check, and the result is "".
    const QString shared = QDir::tempPath() + QStringLiteral("/mirlet2-%1").arg(::geteuid());
    return ensure(shared) ? shared : QString();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // There is no O_TRUNC here: nothing is emptied until fstat has proved the file regular and the
    // user's own. O_NONBLOCK keeps a FIFO planted at the name from blocking the open.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info;
    // fchmod is needed because O_CREAT's 0600 applies only to a newly made file.
    bool written = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && ::fchmod(fd, 0600) == 0 && ::ftruncate(fd, 0) == 0;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (written && left > 0) {
        const ssize_t done = ::write(fd, data, size_t(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            written = false;
            break;
        }
        data += done;
        left -= done;
    }
    return ::close(fd) == 0 && written;
}

}
