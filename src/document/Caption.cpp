/*
 * Builds a window caption from a name, a modified marker and a line number, shortening long names
 * from the left.
 */
#include "document/Caption.h"

#include "app/Texts.h"

#include <algorithm>

namespace Caption {

QString shortened(const QString& name, int cutoff)
{
    if (name.size() <= cutoff)
        return name;
    // The three dots take the place of three kept characters, so "abcdefghij" with cutoff 8 keeps
    // "fghij" and stays 8 long.
    const qsizetype kept = std::max(0, cutoff - 3);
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
