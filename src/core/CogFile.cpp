/*
 * Reads and writes whole cog files through POSIX calls on a path's native bytes. readBytes encodes
 * a QString path and hands it to readNativeBytes, which opens the file, checks its type and size
 * on the same descriptor, and then reads it. read turns those bytes into the text box's form, and
 * exists rests on regularFileSize. Read failures come back as a ReadFailure or an empty optional.
 */
#include "core/CogFile.h"

#include "core/FileReplace.h"
#include "core/NativePath.h"
#include "core/PosixFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <new>
#include <sys/stat.h>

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
    // Type and size come from the descriptor already opened, so they describe the file that is
    // then read, not whatever the path names by then.
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0)
        return {{}, ReadFailure::Unreadable};
    if (!S_ISREG(info.st_mode))
        return {{}, ReadFailure::NotRegularFile};
    if (info.st_size > limit)
        return {{}, ReadFailure::TooLarge};
    try {
        // The size from fstat is passed on to readAllOf. A failed allocation during the read is
        // reported as OutOfMemory rather than as unreadable.
        auto bytes = readAllOf(fd.get(), info.st_size);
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
    // stat follows symbolic links, so a link to a regular file gives that file's size.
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

bool write(const QString& path, const QByteArray& bytes, FileReplace::OldBytesKeeper* keeper)
{
    // What a save killed earlier left beside the cog goes with the next save into its folder.
    FileReplace::removeStaleTemporariesBeside(path);
    return FileReplace::write(path, bytes, keeper);
}

bool exists(const QString& path)
{
    return regularFileSize(path).has_value();
}

QString withCogExtension(const QString& path)
{
    // Only the last path component is checked, so a dot in a folder name does not count:
    // "dir.v2/name" becomes "dir.v2/name.cog".
    if (path.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QStringLiteral(".cog");
}

}
