#pragma once

#include "core/HexMath.h"

#include <QString>
#include <QStringList>
#include <optional>

// The flag picker's total: the sum of the ticked bits, 0 to 4294967295, kept as a double.
namespace FlagSum {

// The value of bit k (0 to 31), 2 to the power k.
double bitValue(int bit);

// The total as the result box shows it: "0x" and upper-case hexadecimal digits for every 32-bit
// word (0x80000000 included), plain decimal digits otherwise. nullopt for a hexadecimal total that
// no set of 32 bits can make (negative, fractional or beyond 0xFFFFFFFF).
std::optional<QString> text(double total, HexMath::Radix radix);

// A value typed or pasted into the result box, as the 32 bits it sets: "0x" (either case) and
// hexadecimal digits, at most eight of them after leading zeros, or a decimal whole number from
// -2147483648 to 4294967295 (a negative one is the bit pattern of a cog's signed int); blanks
// around it are allowed. nullopt for anything else, what text() shows for a total included.
std::optional<quint32> read(const QString& text);

// The bits of a value, lowest first, each as "0x" and its hexadecimal digits.
QStringList bitNames(quint32 value);

}
