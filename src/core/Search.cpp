/*
 * Implements case-insensitive literal search. lowered() maps the text and the needle to lower case
 * without changing their lengths, so a position found in the lowered copy is also a position in
 * the original, where isWholeWord checks the word boundaries. find, findBackward, findWrapping and
 * occurrences each lower their inputs once per call and share findLowered and findLoweredBackward.
 * replaceAll takes the occurrences and builds its result with spliced.
 */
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
        // ASCII, the common case, is lowered by hand without a Unicode lookup.
        if (c < 0x80) {
            out[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, in[i + 1]));
            // A pair whose lower case still needs two code units is replaced by that pair. One
            // whose lower case would fit in a single unit is kept as it was, so positions stay
            // aligned.
            const bool sameLength = QChar::requiresSurrogates(lower);
            out[i] = sameLength ? QChar::highSurrogate(lower) : c;
            out[i + 1] = sameLength ? QChar::lowSurrogate(lower) : in[i + 1];
            ++i;
        } else {
            // A single unit, a lone surrogate included, is lowered only when its lower case still
            // fits in one unit.
            const char32_t lower = QChar::toLower(char32_t(c));
            out[i] = QChar::requiresSurrogates(lower) ? c : char16_t(lower);
        }
    }
    return result;
}

bool isWordCharacter(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

namespace {

// The character that ends just before position `end`, a surrogate pair read as one; 0 at the start.
char32_t characterBefore(QStringView text, qsizetype end)
{
    if (end <= 0 || end > text.size())
        return 0;
    const QChar last = text.at(end - 1);
    // A low surrogate preceded by a high one ends a pair and is read together with it; a lone low
    // surrogate is returned as it stands.
    if (last.isLowSurrogate() && end >= 2 && text.at(end - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(end - 2), last);
    return last.unicode();
}

// The character that begins at position `start`, a surrogate pair read as one; 0 at the end.
char32_t characterAt(QStringView text, qsizetype start)
{
    if (start < 0 || start >= text.size())
        return 0;
    const QChar first = text.at(start);
    if (first.isHighSurrogate() && start + 1 < text.size() && text.at(start + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(start + 1));
    return first.unicode();
}

bool accepted(QStringView text, qsizetype at, qsizetype length, Match match)
{
    return match == Match::Anywhere || isWholeWord(text, at, length);
}

// The searches on texts already lowered; the whole-word test looks at the text itself. A rejected
// occurrence lets the search go on one character further, so a whole word that overlaps it is found.
qsizetype findLowered(QStringView text, QStringView loweredText, QStringView loweredNeedle, qsizetype from, Match match)
{
    // from may equal the text's size, where nothing is found. A negative or larger from gives -1
    // rather than being handed to indexOf.
    if (loweredNeedle.isEmpty() || from < 0 || from > loweredText.size())
        return -1;
    for (qsizetype at = loweredText.indexOf(loweredNeedle, from, Qt::CaseSensitive); at >= 0;
         at = loweredText.indexOf(loweredNeedle, at + 1, Qt::CaseSensitive)) {
        if (accepted(text, at, loweredNeedle.size(), match))
            return at;
    }
    return -1;
}

qsizetype findLoweredBackward(
    QStringView text, QStringView loweredText, QStringView loweredNeedle, qsizetype before, Match match)
{
    const qsizetype length = loweredNeedle.size();
    before = qMin(before, loweredText.size());
    if (length == 0 || before < length)
        return -1;
    // A negative start would count from the end: the loop stops before one.
    for (qsizetype at = before - length; at >= 0; --at) {
        // lastIndexOf searches back from at, so a rejected occurrence at p makes the loop look
        // again from p - 1. For example, with before at 10 and a needle of length 3, the first
        // look starts at 7.
        at = loweredText.lastIndexOf(loweredNeedle, at, Qt::CaseSensitive);
        if (at < 0)
            return -1;
        if (accepted(text, at, length, match))
            return at;
    }
    return -1;
}

}

bool isWholeWord(QStringView text, qsizetype start, qsizetype length)
{
    if (length <= 0 || start < 0 || start + length > text.size())
        return false;
    const qsizetype end = start + length;
    // The start fails only when both the first character and the one before it are word
    // characters: "foo" in "a_foo" is rejected because "_" precedes "f".
    if (isWordCharacter(characterAt(text, start)) && isWordCharacter(characterBefore(text, start)))
        return false;
    return !(isWordCharacter(characterBefore(text, end)) && isWordCharacter(characterAt(text, end)));
}

qsizetype find(QStringView text, QStringView needle, qsizetype from, Match match)
{
    if (needle.isEmpty())
        return -1;
    return findLowered(text, lowered(text), lowered(needle), from, match);
}

qsizetype findBackward(QStringView text, QStringView needle, qsizetype before, Match match)
{
    if (needle.isEmpty())
        return -1;
    return findLoweredBackward(text, lowered(text), lowered(needle), before, match);
}

Found findWrapping(QStringView text, const Query& query, qsizetype from, Direction direction)
{
    Found result;
    if (query.isEmpty())
        return result;
    const QString loweredText = lowered(text);
    const QString loweredNeedle = lowered(query.text);
    // from is clamped, so a position past the end of a shortened text still searches from the end.
    from = qBound(qsizetype(0), from, text.size());
    if (direction == Direction::Forward) {
        result.start = findLowered(text, loweredText, loweredNeedle, from, query.match);
        // The second search from 0 runs only when the first search did not already start there.
        if (result.start < 0 && from > 0)
            result.start = findLowered(text, loweredText, loweredNeedle, 0, query.match);
    } else {
        result.start = findLoweredBackward(text, loweredText, loweredNeedle, from, query.match);
        if (result.start < 0 && from < text.size())
            result.start = findLoweredBackward(text, loweredText, loweredNeedle, text.size(), query.match);
    }
    // Found only on the second search: beyond the end the search ran towards.
    result.wrapped = result.start >= 0
        && (direction == Direction::Forward ? result.start < from : result.start + loweredNeedle.size() > from);
    return result;
}

QList<qsizetype> occurrences(QStringView text, QStringView needle, qsizetype from, Match match)
{
    QList<qsizetype> starts;
    if (needle.isEmpty())
        return starts;
    const QString loweredText = lowered(text);
    const QString loweredNeedle = lowered(needle);
    for (qsizetype at = findLowered(text, loweredText, loweredNeedle, from, match); at >= 0;
         at = findLowered(text, loweredText, loweredNeedle, at + needle.size(), match))
        starts.append(at);
    return starts;
}

ReplacedAll replaceAll(QStringView text, QStringView needle, QStringView replacement, qsizetype from, Match match)
{
    ReplacedAll result;
    const QList<qsizetype> starts = occurrences(text, needle, from, match);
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
    // This reserves the exact final length. lowered keeps lengths, so each of count replacements
    // changes the size by the replacement's length minus the needle's length.
    result.text.reserve(text.size() + result.count * (replacement.size() - needle.size()));
    result.text.append(text.first(bounds.first()));
    result.text.append(spliced<QString>(text, bounds, replacement));
    // The caret is taken before the tail is appended, so it sits just after the last replacement.
    result.caret = result.text.size();
    result.text.append(text.sliced(bounds.last()));
    return result;
}

}
