#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

namespace coglang {

// Turns offsets in a text into 1-based lines and columns. Lines break where the editor's text box
// breaks them: at CR LF, at LF and at a lone CR.
class TextPositions {
public:
    explicit TextPositions(QStringView text);

    int lineOf(int offset) const;   // 1-based
    int columnOf(int offset) const; // 1-based, counted in characters
    int lineStart(int line) const;  // offset of a 1-based line
    int lineCount() const { return int(lineStarts_.size()); }
    // The offset of a 1-based line and column; a column past the line's end stands at its end.
    int offsetAt(int line, int column) const;

    // Follows an edit that replaced `removed` characters at `from` by `inserted` ones; `text` is the
    // text after it. Only the lines the edit touches are read again, so that a keystroke in a big
    // text costs little more than moving the offsets of the lines after it.
    void update(QStringView text, int from, int removed, int inserted);

private:
    void scan(QStringView text);

    std::vector<int> lineStarts_;
    std::vector<int> lineEnds_; // where each line's content ends, before its line break
};

// A text as the checker reads it, the same whatever face hands it over: each line break (CR LF,
// LF or a lone CR) one '\n', as the editor gives its text. Offsets in it lead back to the text it
// was made of, whose lines and columns are the same.
class CheckedText {
public:
    explicit CheckedText(QStringView original);

    const QString& text() const { return text_; }
    // The offset in the original text of an offset in the checked one.
    int originalOffset(int checkedOffset) const;

private:
    QString text_;
    QVector<int> joinedPairs_; // checked offsets of the '\n' that stands for a CR LF
};

}
