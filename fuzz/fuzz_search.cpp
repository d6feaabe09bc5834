// Find and replace: random text, search text and replacement. Every search and Replace All must
// agree with a plain reference that walks the text one position at a time.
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

struct Reference {
    QString text;
    QList<qsizetype> starts;
    qsizetype caret = -1;
};

// Walks the text from `from`: where the lower-case needle stands, the replacement goes in and the
// walk goes on after the occurrence; elsewhere the character is copied.
Reference referenceReplaceAll(QStringView text, QStringView needle, QStringView replacement, qsizetype from)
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
        if (QStringView(lowerText).mid(at, needle.size()) == lowerNeedle) {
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
    const qsizetype from = (choices >> 21) % (text.size() + 3) - 1;

    FUZZ_CHECK(Search::lowered(text).size() == text.size());
    FUZZ_CHECK(Search::lowered(text) == referenceLowered(text));

    const Reference expected = referenceReplaceAll(text, needle, replacement, from);
    FUZZ_CHECK(Search::occurrences(text, needle, from) == expected.starts);
    FUZZ_CHECK(Search::find(text, needle, from) == (expected.starts.isEmpty() ? -1 : expected.starts.first()));

    const Search::ReplacedAll replaced = Search::replaceAll(text, needle, replacement, from);
    FUZZ_CHECK(replaced.text == expected.text);
    FUZZ_CHECK(replaced.count == expected.starts.size());
    FUZZ_CHECK(replaced.caret == expected.caret);
    return 0;
}
