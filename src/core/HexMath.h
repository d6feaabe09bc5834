#pragma once

#include <QString>
#include <optional>

// The hex calculator's numbers: 32-bit signed integers read from hexadecimal or decimal text,
// added and subtracted without wrapping, and written back as text.
namespace HexMath {

enum class Radix { Hex, Dec };
enum class Operation { Add, Subtract };

// The input without one leading "0x" (either case); anything else stays, so a blank before the
// prefix, or a second prefix, makes the input unreadable.
QString withoutHexPrefix(const QString& input);

// Hexadecimal digits (either case) read as the bit pattern of a signed 32-bit integer:
// "FFFFFFFF" is -1. Leading zeros aside, at most eight digits; no blank, sign or other character.
std::optional<qint32> readHex(const QString& digits);
// A decimal whole number within the signed 32-bit range; blanks around it and a sign are
// accepted, a fraction or an exponent is not.
std::optional<qint32> readDecimal(const QString& text);

// "0x" and the upper-case digits of the 32-bit pattern without leading zeros: "0x0", "0x448",
// "0xFFFFFFF0" for -16.
QString prefixedHex(quint32 pattern);
// Digits with a minus sign before negative values: "48", "-16".
QString plainDecimal(qint32 value);
// One blank before zero and positive values, a minus sign before negative ones: " 48", "-16".
QString signedDecimal(qint32 value);

// The result of a sum or difference that stays within the signed 32-bit range.
std::optional<qint32> calculate(qint32 first, qint32 second, Operation operation);

// What each command of the calculator shows; nullopt where it shows its error text.
std::optional<QString> hexToDec(const QString& input);
std::optional<QString> decToHex(const QString& input);
std::optional<QString> hexMaths(const QString& first, const QString& second, Operation operation, Radix radix);

}
