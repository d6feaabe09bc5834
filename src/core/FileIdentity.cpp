#include "core/FileIdentity.h"

#include "core/NativePath.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace FileIdentity {

namespace {

// The file's path with every link resolved; for a file that does not exist (yet), its absolute
// path with "." and ".." taken out.
QString key(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The file's device and inode now, or false when it cannot be looked up (a file that does not
// exist, or in a folder that cannot be searched).
bool lookUp(const QString& path, struct stat& info)
{
    return ::stat(NativePath::encode(path).constData(), &info) == 0;
}

}

bool same(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    if (first == second)
        return true;
    struct stat firstInfo;
    struct stat secondInfo;
    if (lookUp(first, firstInfo) && lookUp(second, secondInfo))
        return firstInfo.st_dev == secondInfo.st_dev && firstInfo.st_ino == secondInfo.st_ino;
    return key(first) == key(second);
}

}
