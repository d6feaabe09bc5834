#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

// Watches files for changes by other programs and tells of each file once a burst of
// notifications has settled. Each file's folder is watched as well, so a file that another
// program replaces by renaming a new one over it, deletes, or creates again stays watched.
class FileWatch : public QObject {
    Q_OBJECT
public:
    // Long enough to take in a writer's truncate, writes and rename as one change.
    static constexpr int SettleMs = 150;

    // A file is told of once no notification about it came for settleMs.
    explicit FileWatch(int settleMs = SettleMs, QObject* parent = nullptr);

    // Watching is counted: a path watched twice is watched until it was unwatched twice.
    void watch(const QString& path);
    void unwatch(const QString& path);
    bool watching(const QString& path) const { return files_.contains(path); }

signals:
    // Something happened to the file: written, replaced, deleted or created.
    void changed(const QString& path);

private:
    struct Watched {
        int count = 0;
        QStringList folders;
    };
    void fileNotified(const QString& path);
    void folderNotified(const QString& folder);
    void addFolder(const QString& folder);
    void removeFolder(const QString& folder);
    void tellSettled();

    QFileSystemWatcher watcher_;
    QHash<QString, Watched> files_;
    QHash<QString, int> folders_;
    QSet<QString> notified_;
    QTimer settle_;
};
