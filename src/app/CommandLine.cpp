/*
 * Joins the program's arguments into one command line and strips the enclosing quotes off a path.
 */
#include "app/CommandLine.h"

#include "app/Texts.h"

namespace CommandLine {

QString join(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

QString unquoted(const QString& path)
{
    if (!path.startsWith(Texts::Quote))
        return path;
    return path.mid(1, path.size() - 2);
}

}
