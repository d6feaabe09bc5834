#pragma once

#include "check/CogLexer.h"

#include <QColor>
#include <QTextCharFormat>

// The colours of a cog's tokens. Plain identifiers and operators keep the text box's own text
// colour (the user's font colour); every other kind gets a colour that reads well on the
// background: a dark set on light backgrounds, a light set on dark ones.
class CogPalette {
public:
    static CogPalette forBackground(const QColor& background);

    QTextCharFormat format(coglang::TokenKind kind) const;
    QTextCharFormat verb() const { return verb_; }
    bool dark() const { return dark_; }

private:
    bool dark_ = false;
    QTextCharFormat formats_[int(coglang::TokenKind::OutsideText) + 1];
    QTextCharFormat verb_;
};
