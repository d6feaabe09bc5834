/*
 * Converts the flag picker's total between its double, the result box's text, and the 32 bits it
 * stands for, plus lists the set bits by name.
 */
#include "core/FlagSum.h"

#include "core/StoredNumber.h"

#include <cmath>
#include <limits>

namespace FlagSum {

double bitValue(int bit)
{
    // Exactly 2 to the power bit: bit 31 gives 2147483648.0, beyond the range of a signed int.
    return std::ldexp(1.0, bit);
}

std::optional<QString> text(double total, HexMath::Radix radix)
{
    if (radix == HexMath::Radix::Dec)
        return QString::number(total, 'f', 0);
    constexpr double largestWord = 4294967295.0;
    // The negated range test also turns away NaN, since every comparison with NaN is false.
    if (!(total >= 0 && total <= largestWord) || std::floor(total) != total)
        return std::nullopt;
    return HexMath::prefixedHex(static_cast<quint32>(total));
}

std::optional<quint32> read(const QString& text)
{
    const QString value = text.trimmed();
    if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const std::optional<qint32> pattern = HexMath::readHex(value.mid(2));
        if (!pattern)
            return std::nullopt;
        return static_cast<quint32>(*pattern);
    }
    const std::optional<qint64> whole = StoredNumber::plainWhole(value);
    // A negative value keeps its two's-complement bits: -1 becomes 0xFFFFFFFF and -2147483648
    // becomes 0x80000000.
    if (!whole || *whole < std::numeric_limits<qint32>::min() || *whole > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return static_cast<quint32>(*whole);
}

QStringList bitNames(quint32 value)
{
    QStringList names;
    // Lowest bit first: 5 gives two names, for bit 0 and then bit 2.
    for (int bit = 0; bit < 32; ++bit) {
        const quint32 mask = quint32(1) << bit;
        if (value & mask)
            names.append(HexMath::prefixedHex(mask));
    }
    return names;
}

}
