#pragma once

#include <QString>

// Whether two paths name one file: the same file reached through a symbolic link, a relative
// path or "..", compared after the links are resolved.
namespace FileIdentity {

// The file's path with every link resolved; for a file that does not exist (yet), its absolute
// path with "." and ".." taken out.
QString key(const QString& path);

bool same(const QString& first, const QString& second);

}
