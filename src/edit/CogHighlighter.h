#pragma once

#include "edit/CogPalette.h"

#include <QObject>

class CogTextEdit;

// Colours a cog as the engine reads it, as the text box's own lexer: the box asks for the lines it
// is about to show that are not coloured yet, from the first line an edit touched; each line keeps
// its reading state (section, open literal), so colouring starts from the line before, never from
// the top of the file.
class CogHighlighter : public QObject {
    Q_OBJECT
public:
    CogHighlighter(CogTextEdit& box, const CogPalette& palette);

    // Takes the colours off every line, when colouring is switched off.
    void removeColours();

    void setPalette(const CogPalette& palette);

    // The box's style numbers of the colours.
    static int styleOf(coglang::TokenKind kind) { return int(kind) + 1; }
    static int verbStyle() { return int(coglang::TokenKind::OutsideText) + 2; }

private:
    void defineStyles();
    void colourUpTo(int position);

    CogTextEdit& box_;
    CogPalette palette_;
};
