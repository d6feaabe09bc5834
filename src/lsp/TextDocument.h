#pragma once

#include "check/TextPositions.h"

#include <QString>

// An open document as the editor holds it. Editors decode a cog's single-byte code page into
// characters of the Basic Multilingual Plane, one character for each byte, and count columns in
// UTF-16 code units; the text is kept in UTF-16 as well, so a column is an index into its line and
// every byte value maps to exactly one column. Lines break at "\n", "\r\n" and a lone "\r", as the
// protocol counts them and as the checker and the editor's text box do.
namespace lsp {

struct Position {
    int line = 0;
    int character = 0; // UTF-16 code units
};

class TextDocument {
public:
    TextDocument() = default;
    TextDocument(QString text, int version);

    const QString& text() const { return text_; }
    int version() const { return version_; }

    // Positions past a line's end stand at its end; lines past the last stand at the text's end.
    int offsetAt(Position position) const;
    Position positionAt(int offset) const;

    void replaceAll(QString text, int version);
    void replace(Position start, Position end, const QString& replacement, int version);

private:
    void indexLines();

    QString text_;
    int version_ = 0;
    coglang::TextPositions positions_{QStringView()};
};

}
