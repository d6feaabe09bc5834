// The reader of stored numbers: placement values, cut-offs, colours, font sizes, 16-bit boxes.
#include "FuzzInput.h"

#include "core/StoredNumber.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const QString text = input.text(64);
    const auto leading = StoredNumber::leading(text);
    if (leading && !std::isfinite(*leading) && std::fabs(*leading) != HUGE_VAL)
        std::abort();
    if (StoredNumber::read(text) != leading.value_or(0.0))
        std::abort();
    StoredNumber::readWhole(text);
    if (const auto colour = StoredNumber::colour(text); colour && *colour > 0xFFFFFFu)
        std::abort();
    // A 16-bit value read from a box reads back the same from its own decimal text.
    if (const auto value = StoredNumber::int16(text); value && StoredNumber::int16(QString::number(*value)) != value)
        std::abort();
    return 0;
}
