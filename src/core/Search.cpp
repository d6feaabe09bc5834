#include "core/Search.h"

namespace Search {

QString lowered(QStringView text)
{
    const qsizetype size = text.size();
    QString result(size, Qt::Uninitialized);
    const char16_t* in = text.utf16();
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, in[i + 1]));
            const bool sameLength = QChar::requiresSurrogates(lower);
            out[i] = sameLength ? QChar::highSurrogate(lower) : c;
            out[i + 1] = sameLength ? QChar::lowSurrogate(lower) : in[i + 1];
            ++i;
        } else {
            const char32_t lower = QChar::toLower(char32_t(c));
            out[i] = QChar::requiresSurrogates(lower) ? c : char16_t(lower);
        }
    }
    return result;
}

namespace {

qsizetype findLowered(QStringView loweredText, QStringView loweredNeedle, qsizetype from)
{
    if (loweredNeedle.isEmpty() || from < 0 || from > loweredText.size())
        return -1;
    return loweredText.indexOf(loweredNeedle, from, Qt::CaseSensitive);
}

}

qsizetype find(QStringView text, QStringView needle, qsizetype from)
{
    if (needle.isEmpty())
        return -1;
    return findLowered(lowered(text), lowered(needle), from);
}

QList<qsizetype> occurrences(QStringView text, QStringView needle, qsizetype from)
{
    QList<qsizetype> starts;
    if (needle.isEmpty())
        return starts;
    const QString loweredText = lowered(text);
    const QString loweredNeedle = lowered(needle);
    for (qsizetype at = findLowered(loweredText, loweredNeedle, from); at >= 0;
         at = findLowered(loweredText, loweredNeedle, at + needle.size()))
        starts.append(at);
    return starts;
}

ReplacedAll replaceAll(QStringView text, QStringView needle, QStringView replacement, qsizetype from)
{
    ReplacedAll result;
    const QList<qsizetype> starts = occurrences(text, needle, from);
    if (starts.isEmpty()) {
        result.text = text.toString();
        return result;
    }
    result.count = starts.size();
    QList<qsizetype> bounds;
    bounds.reserve(starts.size() * 2);
    for (const qsizetype start : starts) {
        bounds.append(start);
        bounds.append(start + needle.size());
    }
    result.text.reserve(text.size() + result.count * (replacement.size() - needle.size()));
    result.text.append(text.first(bounds.first()));
    result.text.append(spliced<QString>(text, bounds, replacement));
    result.caret = result.text.size();
    result.text.append(text.sliced(bounds.last()));
    return result;
}

}
