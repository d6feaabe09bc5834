// The hex calculator: its hexadecimal and decimal readers and its 32-bit arithmetic, and the flag
// picker's reading of a value to decode, against readers written out digit by digit here.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ReferenceNumber.h"

#include "core/FlagSum.h"
#include "core/HexMath.h"

#include <limits>

namespace {

using HexMath::Operation;
using HexMath::Radix;

int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// Hex digits only; their value, leading zeros aside, must fit in 32 bits.
std::optional<qint32> referenceHex(const QString& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint64(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return qint32(quint32(value));
}

std::optional<qint32> referenceDecimal(const QString& text)
{
    const auto value = referenceWhole(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!value)
        return std::nullopt;
    return qint32(*value);
}

QString withoutPrefix(const QString& input)
{
    if (input.size() >= 2 && input.at(0) == QLatin1Char('0')
        && (input.at(1) == QLatin1Char('x') || input.at(1) == QLatin1Char('X')))
        return input.mid(2);
    return input;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const int choices = input.integer();
    const Operation operation = (choices & 1) ? Operation::Subtract : Operation::Add;
    const Radix radix = (choices & 2) ? Radix::Dec : Radix::Hex;
    const QString first = input.text(24);
    const QString second = input.text(24);

    const auto hex = HexMath::readHex(withoutPrefix(first));
    FUZZ_CHECK(HexMath::readHex(HexMath::withoutHexPrefix(first)) == referenceHex(withoutPrefix(first)));
    const auto decimal = HexMath::readDecimal(first);
    FUZZ_CHECK(decimal == referenceDecimal(first));

    // What the calculator shows reads back as the number it came from.
    if (hex) {
        FUZZ_CHECK(HexMath::hexToDec(first) == HexMath::plainDecimal(*hex));
        FUZZ_CHECK(HexMath::readDecimal(HexMath::plainDecimal(*hex)) == hex);
        FUZZ_CHECK(HexMath::readHex(HexMath::withoutHexPrefix(HexMath::prefixedHex(quint32(*hex)))) == hex);
    } else {
        FUZZ_CHECK(!HexMath::hexToDec(first));
    }
    if (decimal) {
        FUZZ_CHECK(HexMath::decToHex(first) == HexMath::prefixedHex(quint32(*decimal)));
        FUZZ_CHECK(HexMath::readDecimal(HexMath::signedDecimal(*decimal)) == decimal);
    } else {
        FUZZ_CHECK(!HexMath::decToHex(first));
    }

    // Decode: "0x" and hexadecimal digits, or a whole number of 32 bits, signed or not; what the
    // picker's result box shows for the value reads back as the value.
    const QString flagText = first.trimmed();
    std::optional<quint32> flagValue;
    if (withoutPrefix(flagText).size() < flagText.size()) {
        if (const auto bits = referenceHex(flagText.mid(2)))
            flagValue = quint32(*bits);
    } else if (const auto whole =
                   referenceWhole(flagText, std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max())) {
        flagValue = quint32(*whole);
    }
    FUZZ_CHECK(FlagSum::read(first) == flagValue);
    if (flagValue) {
        for (const Radix shown : {Radix::Hex, Radix::Dec})
            FUZZ_CHECK(FlagSum::read(FlagSum::text(double(*flagValue), shown).value_or(QString())) == flagValue);
    }

    const auto other = referenceHex(withoutPrefix(second));
    const auto result = HexMath::hexMaths(first, second, operation, radix);
    if (!hex || !other) {
        FUZZ_CHECK(!result);
        return 0;
    }
    const qint64 wide = operation == Operation::Add ? qint64(*hex) + *other : qint64(*hex) - *other;
    if (wide < std::numeric_limits<qint32>::min() || wide > std::numeric_limits<qint32>::max()) {
        FUZZ_CHECK(!result);
        return 0;
    }
    FUZZ_CHECK(result.has_value());
    if (radix == Radix::Hex)
        FUZZ_CHECK(HexMath::readHex(HexMath::withoutHexPrefix(*result)) == qint32(wide));
    else
        FUZZ_CHECK(HexMath::readDecimal(*result) == qint32(wide));
    return 0;
}
