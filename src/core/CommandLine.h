#pragma once

#include <QString>
#include <QStringList>

namespace CommandLine {

// The command line as one text: the program's arguments joined with single blanks. Quotes that are
// literally part of an argument are kept.
QString join(const QStringList& arguments);

// A path that begins with a double quote loses its first and last character.
QString unquoted(const QString& path);

// The path made absolute against `folder` when it is relative; a quoted path stays quoted.
QString absolute(const QString& path, const QString& folder);

// The cogs a command line names, each absolute against `folder` (the starting program's working
// folder): the whole line as one path, as it always was; but when that names no file and some of
// its arguments do, each argument on its own (so "mirlet a.cog b.cog" opens both).
QStringList cogPaths(const QStringList& arguments, const QString& folder);

}
