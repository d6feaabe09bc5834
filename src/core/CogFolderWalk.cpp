/*
 * Walks a folder tree for .cog files, depth first, collecting each one's on-disk bytes with a
 * readable path. walk opens the top folder and hands it to folder. folder records the folder's
 * device and inode, reads all entries and closes the listing, sorts them, then appends cogs and
 * calls subfolder for each subfolder. subfolder passes over a folder whose identity is already in
 * seen_ or that cannot be opened, and reports it to the listener. The listener gets counts through
 * found and is asked stopped before each subfolder. seen_ and cogs_ keep growing across calls on
 * one walker.
 */
#include "core/CogFolderWalk.h"

#include "core/CogText.h"

#include <QStringDecoder>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QPair<quint64, quint64> identityOf(const struct stat& info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

bool endsWithCog(const QByteArray& name)
{
    // The last four bytes are lower-cased before the comparison, so ".COG" and ".Cog" match as
    // well.
    return name.size() >= 4 && name.right(4).toLower() == ".cog";
}

QString joined(const QString& folder, const QString& name)
{
    // The top folder's shown path is empty, so its entries are shown by their names alone.
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    // A trailing slash on the folder is not doubled: "/" and "a.cog" give "/a.cog".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Closes a listing when it goes out of scope.
struct Listing {
    DIR* dir;
    ~Listing()
    {
        if (dir)
            ::closedir(dir);
    }
};

}

CogFolderWalk::CogFolderWalk(bool subfolders, Listener& listener)
    : subfolders_(subfolders)
    , listener_(listener)
{
}

QString CogFolderWalk::readableName(const QByteArray& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(name);
    // Stateless decoding judges the name on its own. A name that is not valid UTF-8 is read with
    // the cog decoder instead.
    return utf8.hasError() ? decodeCog(name).text : decoded;
}

bool CogFolderWalk::walk(const QByteArray& native)
{
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    folder(fd, native, QString());
    return true;
}

void CogFolderWalk::folder(int fd, const QByteArray& native, const QString& shown)
{
    struct stat info;
    if (::fstat(fd, &info) == 0)
        seen_.insert(identityOf(info));
    struct Entry {
        QByteArray name;
        QString shown;
        bool folder;
    };
    QList<Entry> entries;
    {
        // Closed before the walk goes down, so that a deep tree holds one listing open at a time.
        Listing listing{::fdopendir(fd)};
        // When fdopendir fails, the descriptor is not taken over, so it is closed here. On
        // success, closedir in Listing closes it.
        if (!listing.dir) {
            ::close(fd);
            return;
        }
        while (const dirent* entry = ::readdir(listing.dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            // Whether an entry is a folder is asked before filtering, because a link or an entry
            // of unknown type may turn out to be either.
            const bool folder = isFolder(::dirfd(listing.dir), *entry, endsWithCog(name));
            if (folder ? subfolders_ : endsWithCog(name))
                entries.append({name, readableName(name), folder});
        }
    }
    // In the order of the whole paths: a folder's name is followed by a slash.
    const auto key = [](const Entry& entry) { return entry.folder ? entry.shown + QLatin1Char('/') : entry.shown; };
    std::sort(entries.begin(), entries.end(), [&key](const Entry& a, const Entry& b) {
        const QString first = key(a);
        const QString second = key(b);
        // Case-insensitive order comes first, and case-sensitive order breaks ties. So "a.cog"
        // sorts before "B.cog", and "A.cog" before "a.cog", since 'A' is a lower code unit than
        // 'a'.
        const int folded = first.compare(second, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : first < second;
    });
    // The cogs found are told before each subfolder is listed, so that a count goes up as the walk goes.
    int found = 0;
    // The count is handed over and reset to zero. Nothing is told when no cog was added since the
    // last telling.
    const auto tell = [this, &found] {
        if (found != 0)
            listener_.found(std::exchange(found, 0));
    };
    for (const Entry& entry : std::as_const(entries)) {
        if (!entry.folder) {
            cogs_.append({joined(native, entry.name), joined(shown, entry.shown)});
            ++found;
            continue;
        }
        tell();
        // When stopped, this folder's remaining entries are left unlisted. Each enclosing folder
        // checks again at its next subfolder.
        if (listener_.stopped())
            return;
        subfolder(joined(native, entry.name), joined(shown, entry.shown));
    }
    tell();
}

bool CogFolderWalk::isFolder(int dirFd, const dirent& entry, bool namedCog) const
{
    if (entry.d_type == DT_DIR)
        return true;
    // An entry of any other known type, a regular file among them, is no folder. Only links and
    // entries of unknown type need a stat.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    // A link counts as what it leads to; it is looked at only when that matters.
    if (!subfolders_ && !namedCog)
        return false;
    struct stat info;
    // A flag of 0 makes fstatat follow links, so a link to a folder counts as a folder and a link
    // to nothing does not.
    return ::fstatat(dirFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

void CogFolderWalk::subfolder(const QByteArray& native, const QString& shown)
{
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        listener_.passed(native, shown, Problem::FolderUnreadable);
        return;
    }
    // A folder reached again, through a link or any other path, is known by its device and inode
    // and passed over; this is what ends link loops.
    if (seen_.contains(identityOf(info))) {
        ::close(fd);
        listener_.passed(native, shown, Problem::FolderSeenBefore);
        return;
    }
    folder(fd, native, shown);
}
