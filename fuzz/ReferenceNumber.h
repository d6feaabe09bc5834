#pragma once

#include <QString>

#include <optional>

// A whole number written plainly, read digit by digit here as the fuzz targets' reference: blanks
// around it, an optional sign, decimal digits only, between low and high.
inline std::optional<qint64> referenceWhole(const QString& text, qint64 low, qint64 high)
{
    const QString number = text.trimmed();
    int at = 0;
    bool negative = false;
    if (at < number.size() && (number.at(at) == QLatin1Char('-') || number.at(at) == QLatin1Char('+')))
        negative = number.at(at++) == QLatin1Char('-');
    if (at == number.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; at < number.size(); ++at) {
        const QChar c = number.at(at);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        if (magnitude > high + 1 && magnitude > -low)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}
