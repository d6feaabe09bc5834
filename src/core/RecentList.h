#pragma once

#include <QStringList>

// The ten most recent cogs, slot 0 the most recent. The list lives in the settings store only.
namespace RecentList {

constexpr int Slots = 10;

// The entries after adding file at the top: every entry moves down one slot and the last drops out.
// No check for duplicates, existence or case.
QStringList added(QStringList entries, const QString& file);

}
