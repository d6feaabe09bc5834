#include "check/TextPositions.h"

#include <algorithm>

namespace coglang {

TextPositions::TextPositions(QStringView text)
{
    lineStarts_.append(0);
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            lineStarts_.append(i + 1);
    }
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

}
