#include "cli/CogSources.h"

#include "core/Texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

void addFolder(const QString& folder, QVector<CogSource>& sources)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*.cog")}, QDir::Files | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    std::sort(found.begin(), found.end());
    for (const QString& path : found) {
        CogSource source;
        source.name = path;
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            source.problem = Texts::checkCannotRead(path);
        sources.append(source);
    }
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
        const QFileInfo info(path);
        if (info.isDir()) {
            addFolder(QDir::cleanPath(path), sources);
            continue;
        }
        CogSource source;
        source.name = path;
        if (!info.exists())
            source.problem = info.isSymLink() ? Texts::checkCannotRead(path) : Texts::checkNotFound(path);
        sources.append(source);
    }
    return sources;
}
