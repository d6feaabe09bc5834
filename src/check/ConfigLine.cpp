/*
 * Applies the engine line reader's rules to one line: the skip test on its first character, the
 * '#' cut, and the split into key[=value] words whose offsets are relative to the line passed in.
 */
#include "check/ConfigLine.h"

namespace coglang {

bool isConfigSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(',') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

// Only the first character counts, so a line starting with a blank before '#' is not skipped,
// though its '#' still cuts the rest.
bool isSkippedConfigLine(QStringView line)
{
    if (line.isEmpty())
        return true;
    const QChar first = line.front();
    return first == QLatin1Char('#') || first == QLatin1Char(';') || first == QLatin1Char('\r');
}

int configCommentStart(QStringView line)
{
    return int(line.indexOf(QLatin1Char('#')));
}

QVector<ConfigToken> splitConfigLine(QStringView line)
{
    if (isSkippedConfigLine(line))
        return {};
    const int commentStart = configCommentStart(line);
    return splitConfigWords(commentStart < 0 ? line : line.left(commentStart));
}

// '=' is no separator, so "a = b" gives three words, and only the first '=' is recorded: "a=b=c"
// has key a and value b=c.
QVector<ConfigToken> splitConfigWords(QStringView line)
{
    QVector<ConfigToken> tokens;
    const int end = int(line.size());
    int pos = 0;
    while (pos < end) {
        if (isConfigSeparator(line.at(pos))) {
            ++pos;
            continue;
        }
        ConfigToken token;
        token.start = pos;
        while (pos < end && !isConfigSeparator(line.at(pos))) {
            if (line.at(pos) == QLatin1Char('=') && token.equalsOffset < 0)
                token.equalsOffset = pos - token.start;
            ++pos;
        }
        token.length = pos - token.start;
        tokens.append(token);
    }
    return tokens;
}

bool continuesOnNextLine(QStringView line)
{
    return !line.isEmpty() && line.back() == QLatin1Char('\\');
}

}
