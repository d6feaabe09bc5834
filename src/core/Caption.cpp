/*
 * Builds window captions: shortened keeps a name's end behind "...", and compose adds the modified
 * marker and the line.
 */
#include "core/Caption.h"

#include "core/Texts.h"

namespace Caption {

QString shortened(const QString& name, int cutoff)
{
    if (name.size() <= cutoff)
        return name;
    // Example: a cut-off of 10 on a 15-character name keeps its last 7 characters.
    const qsizetype kept = cutoff > 3 ? cutoff - 3 : 0;
    return QStringLiteral("...") + name.right(kept);
}

QString compose(const QString& name, bool modified, int line)
{
    QString caption = name;
    if (modified)
        caption += Texts::ModifiedMarker;
    return caption + Texts::LineSeparator + QString::number(line);
}

}
