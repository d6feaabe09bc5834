/*
 * Turns command-line paths into CogSource entries. A '-' becomes standard input, a folder is
 * searched through all its subfolders for files ending in .cog, and any other path is taken as one
 * file. That file gets a problem when stat fails. Folders are walked with opendir and readdir on
 * native byte paths. The cogs and unlistable folders under one folder argument are sorted before
 * they are appended, so the arguments keep their order.
 */
#include "cli/CogSources.h"

#include "cli/FindingOutput.h"
#include "core/NativePath.h"
#include "core/Texts.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool isCogName(const QByteArray& name)
{
    // Case is ignored, as in LEVEL.COG; a name that is only ".cog" does not count.
    return name.size() > 4 && name.right(4).toLower() == ".cog";
}

// The .cog files below `folder`, as bytes, and the subfolders that could not be listed.
void findCogs(const QByteArray& folder, QVector<QByteArray>& cogs, QVector<QByteArray>& unlisted)
{
    DIR* listing = ::opendir(folder.constData());
    if (!listing) {
        unlisted.append(folder);
        return;
    }
    QVector<QByteArray> subfolders;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // No second separator is added when the folder already ends with one.
        const QByteArray path = folder.endsWith('/') ? folder + name : folder + '/' + name;
        struct stat info;
        // lstat: a link to a folder is not followed.
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            subfolders.append(path);
        else if (isCogName(name))
            cogs.append(path);
    }
    ::closedir(listing);
    // Subfolders are entered only after the listing is closed, so one directory stream is open at
    // a time, however deep the tree.
    for (const QByteArray& subfolder : std::as_const(subfolders))
        findCogs(subfolder, cogs, unlisted);
}

void addFolder(const QByteArray& folder, QVector<CogSource>& sources)
{
    QVector<QByteArray> cogs;
    QVector<QByteArray> unlisted;
    findCogs(folder, cogs, unlisted);
    QVector<CogSource> found;
    for (const QByteArray& path : std::as_const(cogs))
        found.append(CogSource{QFile::decodeName(path), path, false, QString()});
    for (const QByteArray& path : std::as_const(unlisted)) {
        const QString name = QFile::decodeName(path);
        found.append(CogSource{name, path, false, Texts::checkCannotReadFolder(shownName(name))});
    }
    // Sorting by name, then by native bytes when two names decode alike, makes the order
    // independent of readdir's.
    std::sort(found.begin(), found.end(), [](const CogSource& a, const CogSource& b) {
        return a.name != b.name ? a.name < b.name : a.nativePath < b.nativePath;
    });
    sources += found;
}

}

QVector<CogSource> collectCogSources(const QStringList& paths)
{
    QVector<CogSource> sources;
    for (const QString& path : paths) {
        if (path == QLatin1String("-")) {
            CogSource source;
            source.name = Texts::StandardInputName;
            source.standardInput = true;
            sources.append(source);
            continue;
        }
        const QByteArray native = NativePath::encode(path);
        struct stat info;
        if (::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            // The folder's path as its cogs' names start: "level/" and "./level" both give "level/...".
            const bool plainName = QFile::encodeName(path) == native;
            // The path is cleaned as text only when Qt encodes it to the same bytes; otherwise the
            // native bytes are used unchanged.
            addFolder(plainName ? QFile::encodeName(QDir::cleanPath(path)) : native, sources);
            continue;
        }
        CogSource source{path, native, false, QString()};
        struct stat link;
        // When stat fails but lstat succeeds, the entry exists, for example as a link whose target
        // is gone, so it is reported as unreadable rather than not found.
        if (::stat(native.constData(), &info) != 0)
            source.problem = ::lstat(native.constData(), &link) == 0 ? Texts::checkCannotRead(shownName(path))
                                                                     : Texts::checkNotFound(shownName(path));
        sources.append(source);
    }
    return sources;
}
