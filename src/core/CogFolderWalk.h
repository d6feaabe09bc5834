#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// The .cog files below a folder (the extension in any letter case), found as Find in Files and the
// language server look for them: depth first in path order, each folder once however many links
// lead to it, so that a link loop cannot trap the walk. Names are taken as the bytes they are on
// disk, so a cog whose name is not UTF-8 is found too. The walk can run on any thread.
class CogFolderWalk {
public:
    struct Cog {
        QByteArray native; // the bytes of its path on disk
        QString shown;     // the path below the folder walked, each name that is not UTF-8 read as Windows-1252
    };
    enum class Problem { FolderUnreadable, FolderSeenBefore };

    // Hears of the walk as it goes.
    class Listener {
    public:
        virtual ~Listener() = default;
        // Asked before each subfolder: true ends the walk there.
        virtual bool stopped() const = 0;
        // The cogs just added to the list, told before each subfolder is listed and at a folder's end.
        virtual void found(int count) = 0;
        // A subfolder that is passed over.
        virtual void passed(const QByteArray& native, const QString& shown, Problem why) = 0;
    };

    CogFolderWalk(bool subfolders, Listener& listener);

    // Lists the folder, which is already open as `fd` (and is closed by the walk), and what is below it.
    void folder(int fd, const QByteArray& native, const QString& shown);
    // Opens the folder and walks it; false when it cannot be opened.
    bool walk(const QByteArray& native);

    // The cogs found so far, in path order.
    const QList<Cog>& cogs() const { return cogs_; }

    // A name as a list shows it: UTF-8 when it is, else each byte read as a cog reads it (the names
    // that are not UTF-8 come from Windows, where the cogs were written).
    static QString readableName(const QByteArray& name);

private:
    using Identity = QPair<quint64, quint64>;

    bool isFolder(int dirFd, const struct dirent& entry, bool namedCog) const;
    void subfolder(const QByteArray& native, const QString& shown);

    bool subfolders_;
    Listener& listener_;
    QSet<Identity> seen_;
    QList<Cog> cogs_;
};
