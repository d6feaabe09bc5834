#include "check/TextPositions.h"

#include <algorithm>

namespace coglang {

TextPositions::TextPositions(QStringView text)
{
    m_lineStarts.append(0);
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            m_lineStarts.append(i + 1);
    }
}

int TextPositions::lineOf(int offset) const
{
    const auto it = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), offset);
    return int(it - m_lineStarts.cbegin());
}

int TextPositions::columnOf(int offset) const
{
    return offset - lineStart(lineOf(offset)) + 1;
}

int TextPositions::lineStart(int line) const
{
    return m_lineStarts.at(std::clamp(line, 1, lineCount()) - 1);
}

}
