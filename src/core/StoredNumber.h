#pragma once

#include <QString>
#include <optional>

// Numbers kept as text in the settings store are read the forgiving way: the longest leading
// part of the text that forms a decimal number, blanks skipped, "." as the decimal point.
// "12abc" reads as 12, "abc" and "" as nothing.
namespace StoredNumber {

std::optional<double> leading(const QString& text);

// The leading number, or 0 when the text does not begin with one.
double read(const QString& text);

// A number rounded to a whole number and held inside the range of int.
int whole(double value);

// read() rounded to a whole number and held inside the range of int.
int readWhole(const QString& text);

// A colour stored as a 32-bit value with red in the low byte; nothing when the text holds no number.
std::optional<unsigned> colour(const QString& stored);

// A whole number written plainly: blanks around it, an optional sign, then decimal digits only;
// nothing for anything else (a fraction, an exponent, letters) or beyond 64 bits.
std::optional<qint64> plainWhole(const QString& text);

// A plain whole number (as plainWhole) in the range of a 16-bit signed integer; nothing for
// anything else.
std::optional<qint16> int16(const QString& text);

}
