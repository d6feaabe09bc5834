#pragma once

#include <QStringView>
#include <QVector>

// Splits a cog into coloured tokens one line at a time, the way a syntax highlighter asks for them.
// The state handed from line to line says which section the line is in and whether a literal or a
// joined line goes on, so that each line is coloured as the engine reads it: up to the "code" line
// by the line reader's rules ("//" is no comment there), after it by the scanner's.
namespace coglang {

enum class TokenKind {
    Comment,
    SectionKeyword,  // symbols, end, code, flags=
    SymbolType,      // thing, flex, message, ...
    SymbolExtension, // local, linkid, nolink, mask, desc
    MessageName,     // a name from the engine's message table
    ControlKeyword,  // if, else, while, do, for, call, goto, return, stop
    Number,
    String,
    Vector,
    Identifier,
    Label,       // name: at the start of a statement
    Operator,    // operators and punctuation
    SymbolValue, // a default value or an extension's value that is not a number
    Ignored,     // words the engine reads past: unknown extensions, a line with an unknown type
    Invalid,     // characters and words the engine drops or rejects in the code section
    OutsideText, // text outside the sections: rejected before "code", never read after "end"
};

enum class LexSection { BeforeSymbols, Symbols, BetweenSections, Code, AfterEnd };

struct LexToken {
    int start = 0;
    int length = 0;
    TokenKind kind = TokenKind::Identifier;
    bool opensCall = false; // an identifier followed by "(" on the same line
};

struct LexedLine {
    QVector<LexToken> tokens;
    int endState = 0;
};

// The state before the first line. Any negative state counts as this one too.
constexpr int initialLexState = 0;

// line is one line without its line break.
LexedLine lexCogLine(QStringView line, int previousState);
LexSection sectionOfState(int state);

// How many bytes of a UTF-8 line of `length` bytes are lexed when at most `maxBytes` are: the line,
// or its first `maxBytes` cut back to the start of a character.
long lexedLength(const char* line, long length, long maxBytes);

// The state after whole lines of UTF-8 text (`length` bytes, ending after a line break or at the
// end of the text), from the state before them: the state lexCogLine reaches line after line, each
// line lexed up to `maxLineBytes` as lexedLength cuts it. Only a quote or the word "end" can change
// the state of a line in the code section, so such lines without either are passed over unread: a
// jump far into a large cog learns its state at a small part of the cost of lexing what lies above.
int lexStateAfter(const char* text, long length, int state, long maxLineBytes);

}
