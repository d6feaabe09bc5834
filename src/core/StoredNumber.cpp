/*
 * Numbers kept as text are parsed here. leading walks the text once, skipping spaces and tabs
 * anywhere around the sign and the digits, and builds a double; read, readWhole and colour build
 * on it. plainWhole and int16 take a strict route instead: a digit check, then Qt's toLongLong.
 */
#include "core/StoredNumber.h"

#include <cmath>
#include <limits>

namespace StoredNumber {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}

std::optional<double> leading(const QString& text)
{
    const int n = int(text.size());
    int i = 0;
    // Shares the index i with the loops below, so every skip moves the same position forward.
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
        skipBlanks();
    }
    double value = 0;
    bool anyDigit = false;
    // Blanks between digits are skipped too, so "1 2" reads as 12; any other character ends the
    // whole part.
    while (i < n) {
        const QChar c = text.at(i);
        // Only ASCII digits count: QChar::isDigit also accepts digits of other scripts, whose
        // unicode() minus '0' is not their value.
        if (c.isDigit() && c.unicode() < 128) {
            value = value * 10 + (c.unicode() - '0');
            anyDigit = true;
        } else if (!isBlank(c)) {
            break;
        }
        ++i;
    }
    // The point may come first or last: ".5" reads as 0.5 and "5." as 5; a second point ends the
    // number.
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        double scale = 0.1;
        while (i < n) {
            const QChar c = text.at(i);
            if (c.isDigit() && c.unicode() < 128) {
                value += (c.unicode() - '0') * scale;
                scale /= 10;
                anyDigit = true;
            } else if (!isBlank(c)) {
                break;
            }
            ++i;
        }
    }
    // A sign or a point with no digit, as in "-" or ".", gives nothing.
    if (!anyDigit)
        return std::nullopt;
    return negative ? -value : value;
}

double read(const QString& text)
{
    return leading(text).value_or(0.0);
}

int whole(double value)
{
    const double rounded = std::round(value);
    // The negated comparisons also send NaN to the int minimum, since any comparison with NaN is
    // false.
    if (!(rounded > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(rounded < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(rounded);
}

int readWhole(const QString& text)
{
    return whole(read(text));
}

std::optional<unsigned> colour(const QString& stored)
{
    const auto value = leading(stored);
    if (!value)
        return std::nullopt;
    const double whole = std::round(*value);
    // From the lowest signed to the highest unsigned 32-bit value, so a value stored as negative
    // keeps its bits: -1 gives 0xFFFFFF once masked to the low 24 bits.
    if (whole < double(std::numeric_limits<qint32>::min()) || whole > double(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return unsigned(qint64(whole)) & 0xFFFFFFu;
}

std::optional<qint64> plainWhole(const QString& text)
{
    const QString number = text.trimmed();
    // A lone sign, like empty text, leaves no digits, which the size check below turns into
    // nothing.
    const int digitsFrom = number.startsWith(QLatin1Char('-')) || number.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (number.size() == digitsFrom)
        return std::nullopt;
    for (int i = digitsFrom; i < number.size(); ++i) {
        if (number.at(i) < QLatin1Char('0') || number.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // The digits are all plain by now; toLongLong still fails beyond 64 bits, which gives nothing.
    const qint64 value = number.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<qint16> int16(const QString& text)
{
    const auto value = plainWhole(text);
    if (!value || *value < std::numeric_limits<qint16>::min() || *value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(*value);
}

}
