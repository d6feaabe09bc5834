/*
 * Builds one line of a symbols section from its fields, and steps a whole-number counter by one,
 * giving nothing for text that is not a plain signed number.
 */
#include "reference/SymbolLine.h"

#include <limits>

namespace SymbolLine {

QString build(const Fields& fields)
{
    // Type and name are always joined by a space; each later part is added only when not empty,
    // with the array index right after the name.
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
    const QString number = counter.trimmed();
    int digitsFrom = 0;
    if (number.startsWith(QLatin1Char('-')) || number.startsWith(QLatin1Char('+')))
        digitsFrom = 1;
    if (number.size() == digitsFrom)
        return std::nullopt;
    for (int i = digitsFrom; i < number.size(); ++i) {
        if (number.at(i) < QLatin1Char('0') || number.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint16 value = number.toShort(&ok);
    // A sign alone gives nothing, as does "32767", the largest qint16, or anything toShort
    // rejects; "41" gives "42" and "-5" gives "-4".
    if (!ok || value == std::numeric_limits<qint16>::max())
        return std::nullopt;
    return QString::number(value + 1);
}

}
