#pragma once

#include <QString>

namespace coglang {

// Where the caret stands relative to the calls of the code section, for call-tips.
struct CallContext {
    bool insideCall = false;
    QString name;          // the called name, lower case
    int argumentIndex = 0; // zero-based index of the argument the caret is in
    int nameStart = -1;    // offset of the called name
    int openParen = -1;    // offset of the call's "("
};

// position is a caret position in text (between text[position - 1] and text[position]).
// Parentheses, commas and quotes inside strings, vectors and remarks do not count.
CallContext callContextAt(const QString& text, int position);

}
