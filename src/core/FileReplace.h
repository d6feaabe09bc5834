#pragma once

#include <QByteArray>
#include <QString>

// Giving a file new bytes while it keeps everything else, as cogs and the settings store are
// saved, and clearing away the temporary files such a save leaves when its process is killed.
namespace FileReplace {

// Writes the file so that it keeps everything but its bytes: owner, group, mode, ACL, extended
// attributes, its other hard links, and a symbolic link stays a link to it. When a new file can
// carry all of that, the bytes go to a temporary file that then replaces the old one at once;
// otherwise the file is rewritten in place, its old bytes kept until the new ones are safely
// written and put back when they are not. Either way a failed write (a full disk, no permission)
// leaves the old file whole. A file the user may not write (by its mode, its ACL, an immutable or
// append-only flag, a read-only disk) is not replaced either. false on any failure.
bool write(const QString& path, const QByteArray& bytes);

// Removes the temporary files that saves of files in the folder of `file` (of the file its links
// lead to) left when their process died: only files named as a save names them, of this user,
// whose process no longer runs and holds no lock on them.
void removeStaleTemporariesBeside(const QString& file);

}
