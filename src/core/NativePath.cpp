/*
 * Turns a path that passed through Qt back into the bytes of an existing file. The plain encoding
 * is used when it holds no U+FFFD or exists. Otherwise the path is rebuilt one component at a
 * time, and each U+FFFD component that does not exist as encoded is replaced by the folder entry
 * that decodes to it. If no entry matches, the plain encoding is returned.
 */
#include "core/NativePath.h"

#include <QFile>
#include <QList>

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool exists(const QByteArray& path)
{
    struct stat info;
    // lstat, so a link whose target is gone still counts as existing.
    return ::lstat(path.constData(), &info) == 0;
}

// The entry of `folder` whose decoded name is `name`, or "" when there is none.
QByteArray entryReadAs(const QByteArray& folder, const QString& name)
{
    // An empty folder is the current directory, the folder of a relative path's first component.
    DIR* listing = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!listing)
        return QByteArray();
    QByteArray found;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray bytes(entry->d_name);
        // The first entry that decodes to the name wins, since several byte names can decode to
        // the same text.
        if (QFile::decodeName(bytes) == name) {
            found = bytes;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

}

namespace NativePath {

QByteArray encode(const QString& path)
{
    const QByteArray direct = QFile::encodeName(path);
    if (!path.contains(QChar::ReplacementCharacter) || exists(direct))
        return direct;
    // Walk the path a component at a time, taking each name as it is on disk.
    const QList<QStringView> parts = QStringView(path).split(QLatin1Char('/'));
    QByteArray resolved;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            resolved += '/';
        const QString part = parts.at(i).toString();
        QByteArray bytes = QFile::encodeName(part);
        if (part.contains(QChar::ReplacementCharacter) && !exists(resolved + bytes)) {
            const QByteArray onDisk = entryReadAs(resolved, part);
            // No entry matches: the plain encoding, which names no file, is given back.
            if (onDisk.isEmpty())
                return direct;
            bytes = onDisk;
        }
        resolved += bytes;
    }
    return resolved;
}

}
