#include "check/TextPositions.h"

#include <algorithm>

namespace coglang {

TextPositions::TextPositions(QStringView text)
{
    scan(text);
}

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

}

void TextPositions::scan(QStringView text)
{
    lineStarts_.assign(1, 0);
    lineEnds_.clear();
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!isLineBreak(c))
            continue;
        lineEnds_.push_back(i);
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lineStarts_.push_back(i + 1);
    }
    lineEnds_.push_back(size);
}

void TextPositions::update(QStringView text, int from, int removed, int inserted)
{
    const int size = int(text.size());
    const int delta = inserted - removed;
    const int oldSize = lineEnds_.back();
    if (from < 0 || removed < 0 || inserted < 0 || from + removed > oldSize || oldSize + delta != size) {
        scan(text);
        return;
    }
    // A line start before the edit stays where it is, except one just at it: the CR before it may
    // now be followed by an LF, or no longer be.
    int first = lineOf(from) - 1;
    if (first > 0 && lineStarts_[std::size_t(first)] == from)
        --first;

    // Read the lines from there to the first line start after the inserted text: from that one on,
    // each start and its line's end depend only on characters the edit left alone.
    std::vector<int> starts;
    std::vector<int> ends;
    int resumeAt = -1;
    const int editEnd = from + inserted;
    for (int i = lineStarts_[std::size_t(first)]; i < size; ++i) {
        const QChar c = text.at(i);
        if (!isLineBreak(c))
            continue;
        ends.push_back(i);
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        if (i + 1 > editEnd) {
            resumeAt = i + 1;
            break;
        }
        starts.push_back(i + 1);
    }

    std::size_t kept = lineStarts_.size(); // the first old line that follows the read ones
    if (resumeAt < 0) {
        ends.push_back(size);
    } else {
        const auto found = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), resumeAt - delta);
        if (found == lineStarts_.end() || *found != resumeAt - delta) {
            scan(text); // cannot happen for a consistent edit; a fresh reading is right in any case
            return;
        }
        kept = std::size_t(found - lineStarts_.begin());
    }
    for (std::size_t line = kept; line < lineStarts_.size(); ++line) {
        lineStarts_[line] += delta;
        lineEnds_[line] += delta;
    }
    const auto firstRead = std::ptrdiff_t(first);
    lineStarts_.erase(lineStarts_.begin() + firstRead + 1, lineStarts_.begin() + std::ptrdiff_t(kept));
    lineStarts_.insert(lineStarts_.begin() + firstRead + 1, starts.begin(), starts.end());
    lineEnds_.erase(lineEnds_.begin() + firstRead, lineEnds_.begin() + std::ptrdiff_t(kept));
    lineEnds_.insert(lineEnds_.begin() + firstRead, ends.begin(), ends.end());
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
    return lineStarts_[std::size_t(std::clamp(line, 1, lineCount()) - 1)];
}

int TextPositions::offsetAt(int line, int column) const
{
    const auto index = std::size_t(std::clamp(line, 1, lineCount()) - 1);
    const int start = lineStarts_[index];
    return start + std::clamp(column - 1, 0, lineEnds_[index] - start);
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
