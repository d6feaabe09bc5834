/*
 * Builds the flag families once from the built-in "flags.tsv" table and finds them by name.
 */
#include "core/FlagTable.h"

#include "core/ReferenceData.h"

#include <QList>

const FlagTable& FlagTable::instance()
{
    // Initialized once, on the first call, even with concurrent callers, as C++ requires of a
    // function-local static.
    static const FlagTable table;
    return table;
}

FlagTable::FlagTable()
    : families_(parse(ReferenceData::table(QStringLiteral("flags.tsv"))))
{
}

QVector<FlagTable::Family> FlagTable::parse(const QByteArray& tsv)
{
    QVector<Family> families;
    const QList<QByteArray> lines = tsv.split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        // Rows without exactly three fields, such as the empty one after a trailing newline, are
        // skipped.
        if (fields.size() != 3)
            continue;
        const QString name = QString::fromUtf8(fields.at(0));
        bool ok = false;
        // Base 16 toUInt accepts a "0x" prefix; a value it cannot read skips the row.
        const quint32 value = QString::fromUtf8(fields.at(1)).toUInt(&ok, 16);
        if (!ok)
            continue;
        // A family begins only where the name differs from the row before, so rows of one family
        // split by another make two entries, and family() returns the first.
        if (families.isEmpty() || families.last().name != name)
            families.append({name, {}});
        families.last().bits.append({value, QString::fromUtf8(fields.at(2))});
    }
    return families;
}

quint32 FlagTable::Family::describedBits() const
{
    quint32 described = 0;
    for (const Bit& bit : bits)
        described |= bit.value;
    return described;
}

const FlagTable::Family* FlagTable::family(const QString& name) const
{
    // Linear scan; the first family with the name wins.
    for (const Family& candidate : families_) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}
