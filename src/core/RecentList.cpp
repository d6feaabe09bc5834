#include "core/RecentList.h"

namespace RecentList {

QStringList added(QStringList entries, const QString& file)
{
    while (entries.size() < Slots)
        entries.append(QString());
    entries.prepend(file);
    return entries.mid(0, Slots);
}

}
