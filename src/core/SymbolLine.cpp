/*
 * Joins a symbol line's fields in one fixed order, and steps a counter by one through the strict
 * 16-bit reader.
 */
#include "core/SymbolLine.h"

#include "core/StoredNumber.h"

#include <limits>

namespace SymbolLine {

QString build(const Fields& fields)
{
    QString line = fields.type + QLatin1Char(' ') + fields.name;
    if (!fields.arrayIndex.isEmpty())
        line += fields.arrayIndex;
    if (!fields.value.isEmpty())
        line += QLatin1Char('=') + fields.value;
    if (!fields.linkId.isEmpty())
        line += QStringLiteral(" LinkID=") + fields.linkId;
    if (!fields.mask.isEmpty())
        line += QStringLiteral(" mask=") + fields.mask;
    if (fields.local)
        line += QStringLiteral(" Local");
    return line;
}

std::optional<QString> stepped(const QString& counter)
{
    const auto value = StoredNumber::int16(counter);
    // 32767 has no successor within 16 bits, so it gives nothing rather than 32768.
    if (!value || *value == std::numeric_limits<qint16>::max())
        return std::nullopt;
    return QString::number(*value + 1);
}

}
