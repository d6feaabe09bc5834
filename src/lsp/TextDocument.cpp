#include "lsp/TextDocument.h"

#include <algorithm>

namespace lsp {

TextDocument::TextDocument(QString text, int version)
{
    replaceAll(std::move(text), version);
}

void TextDocument::replaceAll(QString text, int version)
{
    m_text = std::move(text);
    m_version = version;
    indexLines();
}

void TextDocument::replace(Position start, Position end, const QString& replacement, int version)
{
    int from = offsetAt(start);
    int to = offsetAt(end);
    if (to < from)
        std::swap(from, to);
    m_text.replace(from, to - from, replacement);
    m_version = version;
    indexLines();
}

void TextDocument::indexLines()
{
    m_lineStarts.clear();
    m_lineStarts.append(0);
    const QChar* chars = m_text.constData();
    const int size = int(m_text.size());
    for (int i = 0; i < size; ++i) {
        if (chars[i] == QLatin1Char('\n')) {
            m_lineStarts.append(i + 1);
        } else if (chars[i] == QLatin1Char('\r')) {
            if (i + 1 < size && chars[i + 1] == QLatin1Char('\n'))
                ++i;
            m_lineStarts.append(i + 1);
        }
    }
}

int TextDocument::offsetAt(Position position) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= m_lineStarts.size())
        return int(m_text.size());
    const int start = m_lineStarts.at(position.line);
    int end = position.line + 1 < m_lineStarts.size() ? m_lineStarts.at(position.line + 1) : int(m_text.size());
    // The line's content ends before its line break.
    if (position.line + 1 < m_lineStarts.size()) {
        --end;
        if (end > start && m_text.at(end) == QLatin1Char('\n') && m_text.at(end - 1) == QLatin1Char('\r'))
            --end;
    }
    return start + std::clamp(position.character, 0, end - start);
}

Position TextDocument::positionAt(int offset) const
{
    offset = std::clamp(offset, 0, int(m_text.size()));
    const auto after = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), offset);
    const int line = int(after - m_lineStarts.cbegin()) - 1;
    return Position{line, offset - m_lineStarts.at(line)};
}

}
