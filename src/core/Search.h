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

}
