#include "lsp/TextDocument.h"

#include <algorithm>

namespace lsp {

TextDocument::TextDocument(QString text, int version)
{
    replaceAll(std::move(text), version);
}

void TextDocument::replaceAll(QString text, int version)
{
    text_ = std::move(text);
    version_ = version;
    indexLines();
}

void TextDocument::replace(Position start, Position end, const QString& replacement, int version)
{
    int from = offsetAt(start);
    int to = offsetAt(end);
    if (to < from)
        std::swap(from, to);
    text_.replace(from, to - from, replacement);
    version_ = version;
    indexLines();
}

void TextDocument::indexLines()
{
    lineStarts_.clear();
    lineStarts_.append(0);
    const QChar* chars = text_.constData();
    const int size = int(text_.size());
    for (int i = 0; i < size; ++i) {
        if (chars[i] == QLatin1Char('\n')) {
            lineStarts_.append(i + 1);
        } else if (chars[i] == QLatin1Char('\r')) {
            if (i + 1 < size && chars[i + 1] == QLatin1Char('\n'))
                ++i;
            lineStarts_.append(i + 1);
        }
    }
}

int TextDocument::offsetAt(Position position) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= lineStarts_.size())
        return int(text_.size());
    const int start = lineStarts_.at(position.line);
    int end = position.line + 1 < lineStarts_.size() ? lineStarts_.at(position.line + 1) : int(text_.size());
    // The line's content ends before its line break.
    if (position.line + 1 < lineStarts_.size()) {
        --end;
        if (end > start && text_.at(end) == QLatin1Char('\n') && text_.at(end - 1) == QLatin1Char('\r'))
            --end;
    }
    return start + std::clamp(position.character, 0, end - start);
}

Position TextDocument::positionAt(int offset) const
{
    offset = std::clamp(offset, 0, int(text_.size()));
    const auto after = std::upper_bound(lineStarts_.cbegin(), lineStarts_.cend(), offset);
    const int line = int(after - lineStarts_.cbegin()) - 1;
    return Position{line, offset - lineStarts_.at(line)};
}

}
