#pragma once

#include <QStringView>
#include <QVector>

// How the engine's line reader sees one line of the part of a cog up to and including the "code"
// line: a line whose first character is '#', ';' or CR is skipped, elsewhere '#' cuts the rest of
// the line, and what remains splits at blanks, tabs, commas and CR into tokens of the form
// key[=value]. "//" is not a comment there.
namespace coglang {

struct ConfigToken {
    int start = 0; // offset in the line
    int length = 0;
    int equalsOffset = -1; // offset of the first '=' from start, -1 without one

    int keyLength() const { return equalsOffset < 0 ? length : equalsOffset; }
    bool hasValue() const { return equalsOffset >= 0; }
    int valueStart() const { return start + equalsOffset + 1; }
    int valueLength() const { return equalsOffset < 0 ? 0 : length - equalsOffset - 1; }
};

bool isConfigSeparator(QChar c);
// The line is skipped as a whole because of its first character.
bool isSkippedConfigLine(QStringView line);
// Offset of the '#' that cuts the line, or -1.
int configCommentStart(QStringView line);
// The tokens of the line up to its comment; an empty list for a skipped line.
QVector<ConfigToken> splitConfigLine(QStringView line);
// The tokens of text that holds no comment.
QVector<ConfigToken> splitConfigWords(QStringView text);
// The line ends with a backslash, which joins the next line to it.
bool continuesOnNextLine(QStringView line);

}
