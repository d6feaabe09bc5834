// The Symbol Builder: the line built from its fields and the step of its counters.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ReferenceNumber.h"

#include "core/SymbolLine.h"

#include <limits>

namespace {

// A 16-bit value below the largest steps up by one.
std::optional<QString> referenceStep(const QString& counter)
{
    const auto value =
        referenceWhole(counter, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max() - 1);
    if (!value)
        return std::nullopt;
    return QString::number(*value + 1);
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
