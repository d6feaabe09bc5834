/*
 * Adding a file removes its duplicates and pads the list with blanks to Slots before prepending.
 * For example, 3 entries become 10, then 11, then are cut to 10.
 */
#include "core/RecentList.h"

#include "core/CommandLine.h"
#include "core/FileIdentity.h"

namespace RecentList {

QStringList added(QStringList entries, const QString& file)
{
    const QString path = CommandLine::unquoted(file);
    entries.removeIf([&path](const QString& entry) {
        return !entry.isEmpty() && FileIdentity::same(CommandLine::unquoted(entry), path);
    });
    while (entries.size() < Slots)
        entries.append(QString());
    entries.prepend(file);
    return entries.mid(0, Slots);
}

}
