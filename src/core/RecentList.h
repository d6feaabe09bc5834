#pragma once

#include <QStringList>

// The ten most recent cogs, slot 0 the most recent. The list lives in the settings store only.
namespace RecentList {

constexpr int Slots = 10;

// The entries after adding file at the top: the entries below move down one slot and the last
// drops out; an entry that names the same file (compared after resolving links, a quoted entry
// unquoted) leaves its slot instead. Entries keep the form they were added in.
QStringList added(QStringList entries, const QString& file);

}
