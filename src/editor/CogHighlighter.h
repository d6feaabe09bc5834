#pragma once

#include "editor/CogPalette.h"

#include <QObject>
#include <QTimer>

class CogTextEdit;

// Colours a cog as the engine reads it, as the text box's own lexer: the box asks for the lines it
// is about to show that are not coloured yet, from the first line an edit touched; each line keeps
// its reading state (section, open literal), so colouring starts from the line before, never from
// the top of the file. A jump far ahead is coloured at once from the nearest known state and put
// right by a pass in the background.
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
    void colourInBackground();
    // Colours whole lines, from the state the line before ended in.
    void colourLines(int firstLine, int lastLine);
    int stateBefore(int line) const;

    CogTextEdit& box_;
    CogPalette palette_;
    QTimer background_;
    // How far the background pass colours: the end of the farthest jump.
    long jumpEnd_ = 0;
};
