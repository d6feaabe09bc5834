#include "core/FlagSum.h"

#include <cmath>

namespace FlagSum {

double bitValue(int bit)
{
    return std::ldexp(1.0, bit);
}

std::optional<QString> text(double total, HexMath::Radix radix)
{
    if (radix == HexMath::Radix::Dec)
        return QString::number(total, 'f', 0);
    constexpr double largestWord = 4294967295.0;
    if (!(total >= 0 && total <= largestWord) || std::floor(total) != total)
        return std::nullopt;
    return HexMath::prefixedHex(static_cast<quint32>(total));
}

}
