// Find and replace: random text, search text and replacement, anywhere or as whole words. Every
// search (forward, backward, going on at the other end) and Replace All must agree with a plain
// reference that walks the text one position at a time.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "core/Search.h"

namespace {

// Lower case by code point; a character whose lower case needs another number of UTF-16 units
// stays as it is, so positions keep their meaning.
QString referenceLowered(QStringView text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t point = QChar::surrogateToUcs4(c, text.at(i + 1));
            const char32_t lower = QChar::toLower(point);
            if (QChar::requiresSurrogates(lower)) {
                result.append(QChar(QChar::highSurrogate(lower)));
                result.append(QChar(QChar::lowSurrogate(lower)));
            } else {
                result.append(c);
                result.append(text.at(i + 1));
            }
            ++i;
            continue;
        }
        const char32_t lower = QChar::toLower(char32_t(c.unicode()));
        result.append(QChar::requiresSurrogates(lower) ? c : QChar(char16_t(lower)));
    }
    return result;
}

bool referenceWordCharacter(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

// The whole text read as code points, each with the position of its first unit.
struct CodePoint {
    qsizetype at;
    char32_t value;
};

QList<CodePoint> codePoints(QStringView text)
{
    QList<CodePoint> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points.append({i, QChar::surrogateToUcs4(text.at(i), text.at(i + 1))});
            ++i;
        } else {
            points.append({i, text.at(i).unicode()});
        }
    }
    return points;
}

// An occurrence continues a word when a word character meets a word character at either edge.
// The edges are read from the code points of the whole text; a unit inside a pair never is one.
bool referenceWholeWord(QStringView text, qsizetype start, qsizetype length)
{
    const QList<CodePoint> points = codePoints(text);
    char32_t before = 0, first = 0, last = 0, after = 0;
    for (const CodePoint& point : points) {
        const qsizetype end = point.at + (QChar::requiresSurrogates(point.value) ? 2 : 1);
        if (end == start)
            before = point.value;
        if (point.at == start)
            first = point.value;
        if (end == start + length)
            last = point.value;
        if (point.at == start + length)
            after = point.value;
    }
    // An edge that splits a pair: the lone unit is what stands there.
    if (!first && start < text.size())
        first = text.at(start).unicode();
    if (!before && start > 0)
        before = text.at(start - 1).unicode();
    if (!last)
        last = text.at(start + length - 1).unicode();
    if (!after && start + length < text.size())
        after = text.at(start + length).unicode();
    if (referenceWordCharacter(first) && referenceWordCharacter(before))
        return false;
    return !(referenceWordCharacter(last) && referenceWordCharacter(after));
}

// Every position where the needle stands (overlapping ones too), in text order.
QList<qsizetype> referenceCandidates(QStringView text, QStringView needle, Search::Match match)
{
    QList<qsizetype> starts;
    if (needle.isEmpty())
        return starts;
    const QString lowerText = referenceLowered(text);
    const QString lowerNeedle = referenceLowered(needle);
    for (qsizetype at = 0; at + needle.size() <= text.size(); ++at) {
        if (QStringView(lowerText).mid(at, needle.size()) == lowerNeedle
            && (match == Search::Match::Anywhere || referenceWholeWord(text, at, needle.size())))
            starts.append(at);
    }
    return starts;
}

struct Reference {
    QString text;
    QList<qsizetype> starts;
    qsizetype caret = -1;
};

// Walks the text from `from`: where the lower-case needle stands, the replacement goes in and the
// walk goes on after the occurrence; elsewhere the character is copied.
Reference referenceReplaceAll(
    QStringView text, QStringView needle, QStringView replacement, qsizetype from, Search::Match match)
{
    Reference result;
    if (needle.isEmpty() || from < 0 || from > text.size()) {
        result.text = text.toString();
        return result;
    }
    const QString lowerText = referenceLowered(text);
    const QString lowerNeedle = referenceLowered(needle);
    result.text = text.left(from).toString();
    qsizetype at = from;
    while (at < text.size()) {
        if (QStringView(lowerText).mid(at, needle.size()) == lowerNeedle
            && (match == Search::Match::Anywhere || referenceWholeWord(text, at, needle.size()))) {
            result.starts.append(at);
            result.text += replacement;
            result.caret = result.text.size();
            at += needle.size();
        } else {
            result.text += text.at(at);
            ++at;
        }
    }
    return result;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const int choices = input.integer();
    const QString text = input.text(400);
    QString needle = input.text(12);
    const QString replacement = input.text(12);
    // Half of the runs search for a piece of the text itself, in upper case, so that matches
    // are common.
    if ((choices & 1) && !text.isEmpty()) {
        const qsizetype start = (choices >> 1 & 0xFFFF) % text.size();
        needle = text.mid(start, 1 + (choices >> 17 & 0xF)).toUpper();
    }
    const qsizetype from = (choices >> 21 & 0x3FF) % (text.size() + 3) - 1;
    const Search::Match match = (choices >> 31 & 1) ? Search::Match::WholeWord : Search::Match::Anywhere;

    FUZZ_CHECK(Search::lowered(text).size() == text.size());
    FUZZ_CHECK(Search::lowered(text) == referenceLowered(text));

    const Reference expected = referenceReplaceAll(text, needle, replacement, from, match);
    FUZZ_CHECK(Search::occurrences(text, needle, from, match) == expected.starts);
    FUZZ_CHECK(Search::find(text, needle, from, match) == (expected.starts.isEmpty() ? -1 : expected.starts.first()));

    // Backwards: the last candidate that ends at or before from. Wrapping: the other end's first
    // or last candidate when the way the search runs holds none.
    const QList<qsizetype> candidates = referenceCandidates(text, needle, match);
    qsizetype backward = -1;
    for (const qsizetype at : candidates) {
        if (at + needle.size() <= from)
            backward = at;
    }
    FUZZ_CHECK(Search::findBackward(text, needle, from, match) == backward);
    const qsizetype clamped = qBound(qsizetype(0), from, text.size());
    qsizetype forward = -1;
    for (const qsizetype at : candidates) {
        if (at >= clamped) {
            forward = at;
            break;
        }
    }
    qsizetype backwardClamped = -1;
    for (const qsizetype at : candidates) {
        if (at + needle.size() <= clamped)
            backwardClamped = at;
    }
    const Search::Found next = Search::findWrapping(text, {needle, match}, from, Search::Direction::Forward);
    const Search::Found previous = Search::findWrapping(text, {needle, match}, from, Search::Direction::Backward);
    FUZZ_CHECK(next.start == (forward >= 0 ? forward : candidates.value(0, -1)));
    FUZZ_CHECK(next.wrapped == (forward < 0 && !candidates.isEmpty()));
    FUZZ_CHECK(
        previous.start == (backwardClamped >= 0 ? backwardClamped : candidates.value(candidates.size() - 1, -1)));
    FUZZ_CHECK(previous.wrapped == (backwardClamped < 0 && !candidates.isEmpty()));

    const Search::ReplacedAll replaced = Search::replaceAll(text, needle, replacement, from, match);
    FUZZ_CHECK(replaced.text == expected.text);
    FUZZ_CHECK(replaced.count == expected.starts.size());
    FUZZ_CHECK(replaced.caret == expected.caret);
    return 0;
}
