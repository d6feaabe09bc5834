#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Find and replace in a cog's text: the search text is found literally (no pattern characters)
// and without regard to letter case, comparing the lower-case forms character for character.
// Positions are 0-based and cover texts of any length.
namespace Search {

// Where an occurrence may stand: anywhere, or only where it does not continue a word (a word is
// letters, digits and underscores, as in a cog's names). An occurrence that begins or ends with
// another character needs no boundary on that side: "(1)" is a whole word in "x(1)".
enum class Match { Anywhere, WholeWord };

enum class Direction { Forward, Backward };

// What a search looks for; Find Next and Find Previous repeat the last one.
struct Query {
    QString text;
    Match match = Match::Anywhere;
    bool isEmpty() const { return text.isEmpty(); }
};

// A letter, a digit or an underscore.
bool isWordCharacter(char32_t c);

// Whether an occurrence of that length at start stands as a whole word in the text.
bool isWholeWord(QStringView text, qsizetype start, qsizetype length);

// The text with every character in lower case; a character whose lower case would change the
// length is kept, so positions in the result are those of the text.
QString lowered(QStringView text);

// Where the first occurrence of needle at or after from begins, or -1. An empty needle is never found.
qsizetype find(QStringView text, QStringView needle, qsizetype from, Match match = Match::Anywhere);

// Where the last occurrence of needle that ends at or before `before` begins, or -1.
qsizetype findBackward(QStringView text, QStringView needle, qsizetype before, Match match = Match::Anywhere);

struct Found {
    qsizetype start = -1; // -1: the text holds no occurrence at all
    // The occurrence lies beyond the end the search ran towards: it went on from the other end.
    bool wrapped = false;
    bool found() const { return start >= 0; }
};

// Forward: the first occurrence at or after from, else the first of the text. Backward: the last
// occurrence that ends at or before from, else the last of the text.
Found findWrapping(QStringView text, const Query& query, qsizetype from, Direction direction);

// Where each occurrence of needle at or after from begins, in text order; each search goes on
// after the end of the occurrence before it, so occurrences never overlap.
QList<qsizetype> occurrences(QStringView text, QStringView needle, qsizetype from, Match match = Match::Anywhere);

struct ReplacedAll {
    QString text;
    qsizetype count = 0;
    // Just after the last replacement in the new text; -1 when nothing was replaced.
    qsizetype caret = -1;
};

// Every occurrence of needle at or after from replaced by replacement, in one pass over the text.
ReplacedAll replaceAll(
    QStringView text, QStringView needle, QStringView replacement, qsizetype from, Match match = Match::Anywhere);

// The text from the first occurrence to the end of the last, each occurrence replaced and what lies
// between them copied as it stands. Bounds holds the start and the end of each occurrence, in text
// order, as positions in text. Replace All writes the cog's bytes this way, so that one edit
// rewrites the span; replaceAll above is the same on a whole text.
template <typename Result, typename View>
Result spliced(View text, const QList<qsizetype>& bounds, View replacement)
{
    Result result;
    if (bounds.size() < 2)
        return result;
    const qsizetype occurrences = bounds.size() / 2;
    result.reserve(bounds.last() - bounds.first() + occurrences * replacement.size());
    qsizetype copied = bounds.first();
    for (qsizetype i = 0; i + 1 < bounds.size(); i += 2) {
        result.append(text.sliced(copied, bounds.at(i) - copied));
        result.append(replacement);
        copied = bounds.at(i + 1);
    }
    return result;
}

}
