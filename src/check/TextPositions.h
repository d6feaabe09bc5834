#pragma once

#include <QStringView>
#include <QVector>

namespace coglang {

// Turns offsets in a text into 1-based lines and columns; lines end at '\n'.
class TextPositions {
public:
    explicit TextPositions(QStringView text);

    int lineOf(int offset) const;   // 1-based
    int columnOf(int offset) const; // 1-based, counted in characters
    int lineStart(int line) const;  // offset of a 1-based line
    int lineCount() const { return int(lineStarts_.size()); }

private:
    QVector<int> lineStarts_;
};

}
