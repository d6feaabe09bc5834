#include "core/LineNumber.h"

LineNumber LineNumber::parse(const QString& typed, int lineCount)
{
    const QString digits = typed.trimmed();
    if (digits.isEmpty())
        return {0, Problem::NotANumber};
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {0, Problem::NotANumber};
    }
    // Too many digits for any cog: out of range rather than a number that overflows.
    bool fits = false;
    const qlonglong line = digits.size() <= 12 ? digits.toLongLong(&fits) : 0;
    if (!fits || line < 1 || line > lineCount)
        return {0, Problem::OutOfRange};
    return {int(line), Problem::None};
}
