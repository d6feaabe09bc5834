#pragma once

#include "check/CogLexer.h"

#include <QString>
#include <QStringView>

#include <functional>

// A cog's lines with the lexer's tokens, for the features that colour or fold by the words' kinds.
// Lines break at "\n", "\r\n" and a lone "\r", as TextDocument counts them.
namespace lsp {

struct LexedCogLine {
    int number = 0;   // 0-based
    int start = 0;    // offset of the line's first character in the text
    QStringView text; // without its line break
    int stateBefore = coglang::initialLexState;
    coglang::LexedLine lexed;
};

// Hands each line from firstLine to lastLine (both 0-based, inclusive) to visit, lexed in the state
// the lines above leave. Of those lines only the ones that may change the state are lexed: in the
// code section, a line with a quote or an "end".
void forEachLexedLine(
    const QString& text, int firstLine, int lastLine, const std::function<void(const LexedCogLine&)>& visit);

}
