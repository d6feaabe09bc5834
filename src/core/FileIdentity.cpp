#include "core/FileIdentity.h"

#include <QDir>
#include <QFileInfo>

namespace FileIdentity {

QString key(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool same(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    return first == second || key(first) == key(second);
}

}
