#pragma once

#include "editor/CogPalette.h"

#include <QObject>

#include <map>

class CogTextEdit;

// Colours a cog as the engine reads it, as the text box's own lexer: the box asks for the lines it
// is about to show that are not coloured yet, from the first line an edit touched; each line keeps
// its reading state (section, open literal), so colouring starts from the line before, never from
// the top of the file. A jump far ahead colours only the lines in view, from their exact state,
// found by a quick pass from the nearest state known before them; the text in between stays
// uncoloured until it is shown.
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
    // Colours whole lines, from the state the line before ended in; returns the state after them.
    // The box keeps each line's state only for lines coloured one after the other from the top: it
    // would hold a state for every line up to the last one it keeps.
    int colourLines(int firstLine, int lastLine, bool keepStates);
    int stateBefore(int line);
    void rememberStateAhead(int line, int state);
    void forgetStatesAfter(int position);

    CogTextEdit& box_;
    CogPalette palette_;
    // Exact states at the start of lines past the coloured text, learnt by jumps; an edit drops
    // those after it.
    std::map<int, int> statesAhead_;
};
