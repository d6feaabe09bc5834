/*
 * Converts between hex text, decimal text and 32-bit signed values for the hex calculator. Inputs
 * lose one "0x" prefix, are read by readHex or readDecimal, are combined by calculate in 64 bits,
 * and are written back by prefixedHex or the decimal writers. Every failure, whether unreadable
 * text or a result out of range, comes back as nullopt.
 */
#include "core/HexMath.h"

#include "core/StoredNumber.h"

#include <limits>

namespace HexMath {

namespace {

bool isHexDigit(QChar c)
{
    // Only ASCII digits and letters a-f count, compared by code; any other digit character is
    // refused.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

}

QString withoutHexPrefix(const QString& input)
{
    if (input.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return input.mid(2);
    return input;
}

std::optional<qint32> readHex(const QString& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (!isHexDigit(c))
            return std::nullopt;
    }
    int firstSignificant = 0;
    // Leading zeros are skipped but the last digit is kept, so "0000" leaves "0" rather than an
    // empty string.
    while (firstSignificant < digits.size() - 1 && digits.at(firstSignificant) == QLatin1Char('0'))
        ++firstSignificant;
    const QString significant = digits.mid(firstSignificant);
    // Nine significant digits exceed 32 bits, as in "100000000"; "00000000FF" still passes as
    // "FF".
    if (significant.size() > 8)
        return std::nullopt;
    bool ok = false;
    const quint32 pattern = significant.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // The unsigned pattern is cast to signed: 0xFFFFFFF0 becomes -16.
    return static_cast<qint32>(pattern);
}

std::optional<qint32> readDecimal(const QString& text)
{
    const auto value = StoredNumber::plainWhole(text);
    if (!value || *value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*value);
}

QString prefixedHex(quint32 pattern)
{
    return QStringLiteral("0x") + QString::number(pattern, 16).toUpper();
}

QString plainDecimal(qint32 value)
{
    return QString::number(value);
}

QString signedDecimal(qint32 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

std::optional<qint32> calculate(qint32 first, qint32 second, Operation operation)
{
    // Widened to 64 bits so the sum cannot wrap: 0x7FFFFFFF plus 1 is 2147483648, beyond the
    // range, so the result is nullopt.
    const qint64 wide = operation == Operation::Add ? qint64(first) + second : qint64(first) - second;
    if (wide < std::numeric_limits<qint32>::min() || wide > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(wide);
}

std::optional<QString> hexToDec(const QString& input)
{
    const std::optional<qint32> value = readHex(withoutHexPrefix(input));
    if (!value)
        return std::nullopt;
    return plainDecimal(*value);
}

std::optional<QString> decToHex(const QString& input)
{
    const std::optional<qint32> value = readDecimal(input);
    if (!value)
        return std::nullopt;
    // A negative value is shown by its bit pattern: -16 gives "0xFFFFFFF0".
    return prefixedHex(static_cast<quint32>(*value));
}

std::optional<QString> hexMaths(const QString& first, const QString& second, Operation operation, Radix radix)
{
    const std::optional<qint32> one = readHex(withoutHexPrefix(first));
    const std::optional<qint32> two = readHex(withoutHexPrefix(second));
    if (!one || !two)
        return std::nullopt;
    const std::optional<qint32> result = calculate(*one, *two, operation);
    if (!result)
        return std::nullopt;
    return radix == Radix::Hex ? prefixedHex(static_cast<quint32>(*result)) : signedDecimal(*result);
}

}
