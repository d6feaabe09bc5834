#pragma once

#include <QByteArray>
#include <QString>

// Giving a file new bytes while it keeps everything else, as cogs and the settings store are
// saved, and clearing away the temporary files such a save leaves when its process is killed.
namespace FileReplace {

// Where a rewrite in place keeps the file's old bytes while the new ones go over them: a process
// killed half way leaves a file that is neither, and the copy is then all that is left of the old
// version.
class OldBytesKeeper {
public:
    virtual ~OldBytesKeeper() = default;
    // Puts a copy of the bytes the file `path` holds on the disk, synced; false when it cannot.
    virtual bool keep(const QString& path, const QByteArray& oldBytes) = 0;
    // The file is whole again, with its new bytes or its old ones put back: the copy goes.
    virtual void release() = 0;
};

// Writes the file so that it keeps everything but its bytes: owner, group, mode, ACL, extended
// attributes, its other hard links, and a symbolic link stays a link to it. When a new file can
// carry all of that, the bytes go to a temporary file that then replaces the old one at once;
// otherwise the file is rewritten in place, its old bytes kept until the new ones are safely
// written and put back when they are not. Either way a failed write (a full disk, no permission)
// leaves the old file whole. A file the user may not write (by its mode, its ACL, an immutable or
// append-only flag, a read-only disk) is not replaced either. false on any failure.
//
// With a keeper, a rewrite in place first has it keep the old bytes, and does not touch the file
// when it cannot; the copy stays when the old bytes could not be put back.
bool write(const QString& path, const QByteArray& bytes, OldBytesKeeper* keeper = nullptr);

// Removes the temporary files that saves of files in the folder of `file` (of the file its links
// lead to) left when their process died: only files named as a save names them, of this user,
// whose process no longer runs and holds no lock on them.
void removeStaleTemporariesBeside(const QString& file);

}
