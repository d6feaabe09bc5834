#pragma once

#include <QString>
#include <QStringList>

namespace CommandLine {

// The command line as one text: the program's arguments joined with single blanks. Quotes that are
// literally part of an argument are kept.
QString join(const QStringList& arguments);

// A path that begins with a double quote loses its first and last character.
QString unquoted(const QString& path);

}
