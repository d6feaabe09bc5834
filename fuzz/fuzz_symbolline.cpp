// The Symbol Builder: the line built from its fields and the step of its counters.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "reference/SymbolLine.h"

#include <limits>

namespace {

// Blanks around, an optional sign, decimal digits, a 16-bit value below the largest.
std::optional<QString> referenceStep(const QString& counter)
{
    const QString number = counter.trimmed();
    int at = 0;
    bool negative = false;
    if (at < number.size() && (number.at(at) == QLatin1Char('-') || number.at(at) == QLatin1Char('+')))
        negative = number.at(at++) == QLatin1Char('-');
    if (at == number.size())
        return std::nullopt;
    int magnitude = 0;
    for (; at < number.size(); ++at) {
        const QChar c = number.at(at);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        if (magnitude > 32768)
            return std::nullopt;
    }
    const int value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<qint16>::min() || value >= std::numeric_limits<qint16>::max())
        return std::nullopt;
    return QString::number(value + 1);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    SymbolLine::Fields fields;
    fields.local = input.integer() & 1;
    fields.type = input.text(16);
    fields.name = input.text(32);
    fields.arrayIndex = input.text(3);
    fields.value = input.text(24);
    fields.linkId = input.text(8);
    fields.mask = input.text(12);

    const QString line = SymbolLine::build(fields);
    QString expected = fields.type + QLatin1Char(' ') + fields.name + fields.arrayIndex;
    if (!fields.value.isEmpty())
        expected += QLatin1Char('=') + fields.value;
    if (!fields.linkId.isEmpty())
        expected += QStringLiteral(" LinkID=") + fields.linkId;
    if (!fields.mask.isEmpty())
        expected += QStringLiteral(" mask=") + fields.mask;
    if (fields.local)
        expected += QStringLiteral(" Local");
    FUZZ_CHECK(line == expected);

    // Both counters step the same way: the array index and the LinkID.
    for (const QString& counter : {fields.arrayIndex, fields.linkId, input.text(12)}) {
        const auto next = SymbolLine::stepped(counter);
        FUZZ_CHECK(next == referenceStep(counter));
        if (next && *next != QLatin1String("32767"))
            FUZZ_CHECK(SymbolLine::stepped(*next) == QString::number(next->toInt() + 1));
    }
    return 0;
}
