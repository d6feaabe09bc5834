#pragma once

#include <QString>

// Whether two paths name one file: the same file reached through a symbolic link, a relative
// path or "..", a hard link or a bind mount. Two files that exist are one when they have the same
// device and inode, looked up at the moment of asking: a save that renames a new file over the old
// one gives it a new inode, so nothing remembered of a file could be trusted after a save. A file
// that does not exist (yet) is compared by its path, the links resolved.
namespace FileIdentity {

bool same(const QString& first, const QString& second);

}
