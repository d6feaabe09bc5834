#include "check/TextPositions.h"

#include <algorithm>

namespace coglang {

TextPositions::TextPositions(QStringView text)
{
    lineStarts_.append(0);
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lineEnds_.append(i);
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lineStarts_.append(i + 1);
    }
    lineEnds_.append(size);
}

int TextPositions::lineOf(int offset) const
{
    const auto it = std::upper_bound(lineStarts_.cbegin(), lineStarts_.cend(), offset);
    return int(it - lineStarts_.cbegin());
}

int TextPositions::columnOf(int offset) const
{
    return offset - lineStart(lineOf(offset)) + 1;
}

int TextPositions::lineStart(int line) const
{
    return lineStarts_.at(std::clamp(line, 1, lineCount()) - 1);
}

int TextPositions::offsetAt(int line, int column) const
{
    const int index = std::clamp(line, 1, lineCount()) - 1;
    const int start = lineStarts_.at(index);
    return start + std::clamp(column - 1, 0, lineEnds_.at(index) - start);
}

CheckedText::CheckedText(QStringView original)
{
    const int size = int(original.size());
    text_.reserve(size);
    for (int i = 0; i < size; ++i) {
        const QChar c = original.at(i);
        if (c != QLatin1Char('\r')) {
            text_.append(c);
            continue;
        }
        if (i + 1 < size && original.at(i + 1) == QLatin1Char('\n')) {
            joinedPairs_.append(int(text_.size()));
            ++i;
        }
        text_.append(QLatin1Char('\n'));
    }
}

int CheckedText::originalOffset(int checkedOffset) const
{
    // Each CR LF before the offset is one character longer in the original; at the '\n' itself the
    // offset is that of its CR.
    const auto pairsBefore = std::lower_bound(joinedPairs_.cbegin(), joinedPairs_.cend(), checkedOffset);
    return checkedOffset + int(pairsBefore - joinedPairs_.cbegin());
}

}
