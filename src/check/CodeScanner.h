#pragma once

#include "check/CogNames.h"

#include <QStringView>
#include <QVector>

// The tokens of the code section as the engine's scanner reads them. Used both on the whole text
// (for checking) and line by line (for colouring), so that both agree.
namespace coglang {

enum class Op : quint8 {
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Equal,
    NotEqual,
    BitAnd,
    BitXor,
    BitOr,
    And,
    Or,
    Assign,
    Not,
    OpenParen,
    CloseParen,
    OpenBracket,
    CloseBracket,
    OpenBrace,
    CloseBrace,
    Semicolon,
    Colon,
    Comma,
    // Operators of C that the scanner reads as one token but the grammar rejects.
    Increment,
    Decrement,
    CompoundAssign,
    Tilde,
    Dot,
    Shift,
    Arrow,
};

enum class CodeTokenKind : quint8 {
    Name,
    Keyword,
    Integer,
    Float,
    String,
    Vector,
    Operator,
    Comment,
    Dropped,    // a character that starts no token; the engine skips it
    OpenString, // line by line only: a string that goes on after this line
    OpenVector, // line by line only: a vector that goes on after this line
};

struct CodeToken {
    int start = 0;
    int length = 0;
    CodeTokenKind kind = CodeTokenKind::Dropped;
    Op op = Op::Plus;              // for operators
    Keyword keyword = Keyword::If; // for keywords
};

enum class QuoteMode {
    // A quote with no closing quote anywhere after it starts no token.
    WholeText,
    // The text is one line: a quote with no closing quote on it opens a literal that goes on.
    SingleLine,
};

bool isCodeWhitespace(QChar c);
bool isNameStart(QChar c);
bool isNameChar(QChar c);
// Scans the token at pos, which must not be whitespace.
CodeToken scanCodeToken(QStringView text, int pos, QuoteMode mode);

struct ScannedCode {
    QVector<CodeToken> tokens; // without comments and dropped characters
    QVector<int> droppedCharacters;
    QVector<int> nonAsciiCharacters; // offsets of characters above 0x7F, comments included
    int endKeywordStart = -1;        // the "end" that stops the scanner, -1 when the text runs out
    int stop = 0;                    // where reading stops: just past "end", or the text's size
};

ScannedCode scanCode(QStringView text, int codeStart);

}
