/*
 * Tells of outside changes to watched files, one signal per file after a burst of notifications
 * dies down. Watching is counted per path in files_, and each folder is counted in folders_ by how
 * many watched files need it, so a folder shared by several files is added to the watcher once and
 * removed with the last of them. Notifications for a file, or for any folder of a file, put the
 * path into notified_ and restart the single-shot timer. When the timer fires, tellSettled empties
 * notified_, watches again any file the watcher dropped, and emits changed for each path still
 * watched.
 */
#include "core/FileWatch.h"

#include <QFileInfo>

FileWatch::FileWatch(int settleMs, QObject* parent)
    : QObject(parent)
{
    // Single-shot and restarted by every notification, so it fires only once settleMs have passed
    // since the last one.
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &FileWatch::tellSettled);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::fileNotified);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::folderNotified);
}

void FileWatch::watch(const QString& path)
{
    if (path.isEmpty())
        return;
    Watched& watched = files_[path];
    // Post-increment: only the first watch (count 0 to 1) sets up the folders; a second watch of
    // the same path only raises the count to 2.
    if (watched.count++ > 0)
        return;
    const QFileInfo info(path);
    // The folders are recorded now, so unwatch removes exactly the ones added here even if the
    // link later points elsewhere.
    watched.folders = QStringList{info.absolutePath()};
    // A link's target may live in another folder, where it is replaced.
    if (const QString target = info.canonicalFilePath(); !target.isEmpty()) {
        const QString targetFolder = QFileInfo(target).absolutePath();
        if (!watched.folders.contains(targetFolder))
            watched.folders.append(targetFolder);
    }
    for (const QString& folder : std::as_const(watched.folders))
        addFolder(folder);
    // A missing file cannot be watched; its folder's notification covers its creation, and
    // tellSettled adds the file then.
    if (info.exists())
        watcher_.addPath(path);
}

void FileWatch::unwatch(const QString& path)
{
    const auto found = files_.find(path);
    // An unknown path is ignored; the watches go only when the count falls to zero.
    if (found == files_.end() || --found->count > 0)
        return;
    for (const QString& folder : std::as_const(found->folders))
        removeFolder(folder);
    files_.erase(found);
    watcher_.removePath(path);
    // Drops a pending notice, so a path watched again before the timer fires is not told of for a
    // change seen under its old watch.
    notified_.remove(path);
}

void FileWatch::addFolder(const QString& folder)
{
    if (folders_[folder]++ == 0)
        watcher_.addPath(folder);
}

void FileWatch::removeFolder(const QString& folder)
{
    const auto found = folders_.find(folder);
    if (found == folders_.end() || --*found > 0)
        return;
    folders_.erase(found);
    watcher_.removePath(folder);
}

void FileWatch::fileNotified(const QString& path)
{
    if (!files_.contains(path))
        return;
    notified_.insert(path);
    settle_.start();
}

void FileWatch::folderNotified(const QString& folder)
{
    // The folder notification does not say which entry changed, so every watched file in that
    // folder is marked.
    for (auto it = files_.cbegin(); it != files_.cend(); ++it) {
        if (it->folders.contains(folder))
            notified_.insert(it.key());
    }
    if (!notified_.isEmpty())
        settle_.start();
}

void FileWatch::tellSettled()
{
    // The loop runs over its own set, so slots of changed that watch or unwatch paths do not alter
    // it.
    const QSet<QString> paths = std::exchange(notified_, {});
    for (const QString& path : paths) {
        // Skips a file unwatched since it was marked.
        if (!files_.contains(path))
            continue;
        // The watcher forgets a file that was deleted or replaced by a rename; the file now at
        // the path is watched again.
        if (!watcher_.files().contains(path) && QFileInfo::exists(path))
            watcher_.addPath(path);
        emit changed(path);
    }
}
