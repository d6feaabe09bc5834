#pragma once

#include <QByteArray>
#include <QString>

// File names on Linux are bytes, and not every name is valid UTF-8 ("lat\351in.cog"). Qt shows
// such a byte as U+FFFD, which encodes back to other bytes, so a path that came through Qt (the
// command line, a dialog, a drop, the settings store) no longer names its file. These functions
// find the file again.
namespace NativePath {

// The bytes that name the file `path` stands for: its UTF-8 form when that exists, otherwise, for
// a path that holds U+FFFD, the existing names that read as the path's components when decoded.
QByteArray encode(const QString& path);

}
