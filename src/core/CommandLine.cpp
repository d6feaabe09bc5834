/*
 * Turns the program's arguments into the paths of the cogs to open. It first tries the whole line
 * as one path, so a path with blanks still works. Only when that names no file, and at least one
 * argument names a file, is each argument taken separately. Quoted paths stay quoted.
 */
#include "core/CommandLine.h"

#include "core/CogFile.h"
#include "core/Texts.h"

#include <QDir>

#include <algorithm>

namespace CommandLine {

QString join(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

QString unquoted(const QString& path)
{
    if (!path.startsWith(Texts::Quote))
        return path;
    // Only the leading quote is checked; the last character is dropped whatever it is.
    return path.mid(1, path.size() - 2);
}

QString absolute(const QString& path, const QString& folder)
{
    const QString bare = unquoted(path);
    // An empty or absolute path is returned as given, quotes included.
    if (bare.isEmpty() || QDir::isAbsolutePath(bare))
        return path;
    const QString full = QDir::cleanPath(QDir(folder).absoluteFilePath(bare));
    // Quotes are put back only when unquoted removed them.
    return bare.size() == path.size() ? full : Texts::Quote + full + Texts::Quote;
}

QStringList cogPaths(const QStringList& arguments, const QString& folder)
{
    const QString whole = join(arguments);
    if (whole.isEmpty())
        return {};
    // A single argument is always the whole line. In /w, "a.cog b.cog" naming no file while a.cog
    // exists gives /w/a.cog and /w/b.cog, whether or not b.cog exists.
    if (arguments.size() > 1 && !CogFile::exists(absolute(unquoted(whole), folder))) {
        const bool someExist = std::any_of(arguments.cbegin(), arguments.cend(),
            [&folder](const QString& argument) { return CogFile::exists(absolute(unquoted(argument), folder)); });
        if (someExist) {
            QStringList each;
            for (const QString& argument : arguments)
                each.append(absolute(argument, folder));
            return each;
        }
    }
    return {absolute(whole, folder)};
}

}
