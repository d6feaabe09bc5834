#pragma once

#include "check/Game.h"

#include <QString>
#include <optional>

// What the call-tip shows while the caret is inside the parentheses of a verb call: the verb's
// syntax line with the argument the caret is in emphasised.
struct CallTip {
    // A stretch of the syntax line, in its characters.
    struct Span {
        int start = 0;
        int length = 0;
    };

    QString verb;      // lower case
    QString syntax;    // as the verb table (or the engine's parameter list) gives it
    int argument = 0;  // zero-based
    int nameStart = 0; // offset of the called name in the text the tip was found in
    // Where the current argument stands in the syntax line, the blanks around it left out; nothing
    // when the line lists no such argument.
    std::optional<Span> argumentSpan() const;
};

// The call-tip at a caret position of a cog's text, or nothing when the caret is not inside the
// call of a verb the editor knows (with the expansion's own verbs when the game is the expansion).
std::optional<CallTip> callTipAt(const QString& text, int position, coglang::Game game = coglang::Game::JediKnight);
