/*
 * Chooses the failure sentence by checking, in order, that the file exists, is not a folder and is
 * executable; otherwise the system refused it.
 */
#include "core/ProgramFile.h"

#include "core/Texts.h"

#include <QFileInfo>

namespace ProgramFile {

QString whyNotStarted(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return Texts::programMissing(path);
    if (file.isDir())
        return Texts::programIsFolder(path);
    if (!file.isExecutable())
        return Texts::programNotExecutable(path);
    return Texts::programRefused(path);
}

}
