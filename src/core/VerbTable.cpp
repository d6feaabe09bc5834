/*
 * Holds the verb rows parsed from the embedded "verbs.tsv" in one shared instance. Lookups go by
 * row index or exact name. The category list, whose counts add up to 454, cuts the rows into
 * consecutive runs, so category order and row order must agree.
 */
#include "core/VerbTable.h"

#include "core/ReferenceData.h"

#include <QList>

const VerbTable& VerbTable::instance()
{
    // A function-local static is built on the first call only; later calls return the same parsed
    // rows.
    static const VerbTable table;
    return table;
}

VerbTable::VerbTable()
    : rows_(parse(ReferenceData::table(QStringLiteral("verbs.tsv"))))
{
}

QVector<VerbTable::Row> VerbTable::parse(const QByteArray& tsv)
{
    QVector<Row> rows;
    const QList<QByteArray> lines = tsv.split('\n');
    for (const QByteArray& line : lines) {
        // Only the first tab splits a line, so later tabs stay in the syntax. A line without a
        // tab, such as a trailing empty one, is dropped, and a '\r' before '\n' stays at the end
        // of the syntax.
        const int tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        rows.append({QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1))});
    }
    return rows;
}

QString VerbTable::Getverb(int row) const
{
    return row >= 0 && row < count() ? rows_.at(row).name : QString();
}

QString VerbTable::GetSyntax(int row) const
{
    return row >= 0 && row < count() ? rows_.at(row).syntax : QString();
}

QVector<int> VerbTable::rowsNamed(const QString& name) const
{
    QVector<int> found;
    // This is a linear scan with no index, so duplicate names all come back in row order.
    for (int row = 0; row < count(); ++row) {
        if (rows_.at(row).name == name)
            found.append(row);
    }
    return found;
}

QVector<QStringList> VerbTable::namesByCategory() const
{
    QVector<QStringList> lists;
    // One counter runs across every category: AI takes rows 0 to 14 and "Anim / Cel" takes rows 15
    // to 30. Rows past the table come back as "" through Getverb.
    int row = 0;
    for (const Category& category : categories()) {
        QStringList names;
        for (int i = 0; i < category.count; ++i)
            names.append(Getverb(row++));
        lists.append(names);
    }
    return lists;
}

const QVector<VerbTable::Category>& VerbTable::categories()
{
    // Each count must match that category's run in verbs.tsv, or every later category shifts.
    static const QVector<Category> table = {
        {QStringLiteral("AI"), 15},
        {QStringLiteral("Anim / Cel"), 16},
        {QStringLiteral("Camera"), 9},
        {QStringLiteral("Color"), 5},
        {QStringLiteral("Creature"), 16},
        {QStringLiteral("Frame"), 12},
        {QStringLiteral("Inventory"), 12},
        {QStringLiteral("Keyframe"), 7},
        {QStringLiteral("Level"), 15},
        {QStringLiteral("Message"), 18},
        {QStringLiteral("Misc Verbs"), 15},
        {QStringLiteral("Multiplayer"), 26},
        {QStringLiteral("Options"), 8},
        {QStringLiteral("Particle"), 6},
        {QStringLiteral("Player"), 12},
        {QStringLiteral("Print"), 16},
        {QStringLiteral("Score"), 13},
        {QStringLiteral("Sector"), 31},
        {QStringLiteral("Sound"), 12},
        {QStringLiteral("Special Flags"), 9},
        {QStringLiteral("Surface"), 27},
        {QStringLiteral("System"), 16},
        {QStringLiteral("Thing Action"), 19},
        {QStringLiteral("Thing Flags"), 28},
        {QStringLiteral("Thing Mode"), 12},
        {QStringLiteral("Thing Property"), 33},
        {QStringLiteral("Vector"), 16},
        {QStringLiteral("Velocity"), 9},
        {QStringLiteral("Weapon"), 21},
    };
    return table;
}
