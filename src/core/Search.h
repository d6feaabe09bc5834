#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Find and replace in a cog's text: the search text is found literally (no pattern characters)
// and without regard to letter case, comparing the lower-case forms character for character.
// Positions are 0-based and cover texts of any length.
namespace Search {

// The text with every character in lower case; a character whose lower case would change the
// length is kept, so positions in the result are those of the text.
QString lowered(QStringView text);

// Where the first occurrence of needle at or after from begins, or -1. An empty needle is never found.
qsizetype find(QStringView text, QStringView needle, qsizetype from);

// Where each occurrence of needle at or after from begins, in text order; each search goes on
// after the end of the occurrence before it, so occurrences never overlap.
QList<qsizetype> occurrences(QStringView text, QStringView needle, qsizetype from);

struct ReplacedAll {
    QString text;
    qsizetype count = 0;
    // Just after the last replacement in the new text; -1 when nothing was replaced.
    qsizetype caret = -1;
};

// Every occurrence of needle at or after from replaced by replacement, in one pass over the text.
ReplacedAll replaceAll(QStringView text, QStringView needle, QStringView replacement, qsizetype from);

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
