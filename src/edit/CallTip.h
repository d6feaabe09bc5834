#pragma once

#include <QString>
#include <optional>

// What the call-tip shows while the caret is inside the parentheses of a verb call: the verb's
// syntax line with the argument the caret is in emphasised.
struct CallTip {
    QString verb;       // lower case
    QString syntax;     // as the verb table (or the engine's parameter list) gives it
    int argument = 0;   // zero-based
    // The syntax line as rich text, the current argument in bold.
    QString html() const;
};

// The call-tip at a caret position of a cog's text, or nothing when the caret is not inside the
// call of a verb the editor knows.
std::optional<CallTip> callTipAt(const QString& text, int position);
