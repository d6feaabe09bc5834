/*
 * Keeps the editor's text, its version and a line index, and maps the protocol's zero-based line
 * and column to offsets and back through the index's one-based ones. Edits patch the index in
 * place instead of rebuilding it.
 */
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
    // A range given end first is swapped, so the replaced length is never negative.
    if (to < from)
        std::swap(from, to);
    text_.replace(from, to - from, replacement);
    version_ = version;
    positions_.update(text_, from, to - from, int(replacement.size()));
}

void TextDocument::indexLines()
{
    positions_ = coglang::TextPositions(text_);
}

int TextDocument::offsetAt(Position position) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= positions_.lineCount())
        return int(text_.size());
    // A column past the line's end stands at its end; a huge one must not overflow on the way there.
    return positions_.offsetAt(position.line + 1, std::clamp(position.character, 0, int(text_.size())) + 1);
}

Position TextDocument::positionAt(int offset) const
{
    offset = std::clamp(offset, 0, int(text_.size()));
    return Position{positions_.lineOf(offset) - 1, positions_.columnOf(offset) - 1};
}

}
