/*
 * Applies the Options dialog's typing and cut-off rules; cutoffOf raises a readable 16-bit number
 * to 10, so "3" saves 10.
 */
#include "core/OptionsRules.h"

#include "core/StoredNumber.h"

namespace OptionsRules {

bool acceptsTyped(QChar typed, const QString& allowed)
{
    if (typed == QLatin1Char('\b'))
        return true;
    return allowed.contains(typed);
}

std::optional<int> cutoffOf(const QString& box)
{
    const auto number = StoredNumber::int16(box);
    if (!number)
        return std::nullopt;
    return qMax<int>(*number, 10);
}

}
