/*
 * Splits the code section into tokens for the parser: names and keywords, integer and float
 * literals, quoted strings and vectors, operators, comments, and single characters it cannot read.
 * scanCode walks from codeStart, skipping whitespace, and keeps every token except comments. It
 * also records the offset of each non-ASCII character and each dropped character, and stops at the
 * "end" keyword. scanCodeToken reads one token at a given offset, and its QuoteMode decides how an
 * unclosed quote is read.
 */
#include "check/CodeScanner.h"

#include <array>

namespace coglang {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiDigit(c) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Past the end this returns a null QChar, which fails every character test here, so lookahead
// never needs its own bounds check.
QChar at(QStringView text, int pos)
{
    return pos < text.size() ? text.at(pos) : QChar();
}

// Length of the exponent ("e", optional sign, digits) at pos, 0 if there is none.
int exponentLength(QStringView text, int pos)
{
    const QChar e = at(text, pos);
    if (e != QLatin1Char('e') && e != QLatin1Char('E'))
        return 0;
    int end = pos + 1;
    if (at(text, end) == QLatin1Char('+') || at(text, end) == QLatin1Char('-'))
        ++end;
    // An "e" with no digits after it, as in "2e" or "2e+", is not an exponent. It returns 0 and
    // the "e" is left for the next token; "1e+5" gives 3 from the "e".
    if (!isAsciiDigit(at(text, end)))
        return 0;
    while (isAsciiDigit(at(text, end)))
        ++end;
    return end - pos;
}

CodeToken scanNumber(QStringView text, int pos)
{
    CodeToken token{pos, 0, CodeTokenKind::Integer};
    int end = pos;
    // "0x" counts as hex only when a hex digit follows it. "0x1F" is one integer of length 4,
    // while "0xg" reads as the integer "0" followed by the name "xg".
    if (at(text, pos) == QLatin1Char('0')
        && (at(text, pos + 1) == QLatin1Char('x') || at(text, pos + 1) == QLatin1Char('X'))
        && isHexDigit(at(text, pos + 2))) {
        end = pos + 2;
        while (isHexDigit(at(text, end)))
            ++end;
        token.length = end - pos;
        return token;
    }
    while (isAsciiDigit(at(text, end)))
        ++end;
    // A dot makes a float even with no digits around it. ".5" (the dot is passed because the loop
    // above reads nothing), "1." and "1.5e3" are all Float; "3e2" becomes Float through the
    // exponent branch.
    if (at(text, end) == QLatin1Char('.')) {
        token.kind = CodeTokenKind::Float;
        ++end;
        while (isAsciiDigit(at(text, end)))
            ++end;
        end += exponentLength(text, end);
    } else if (const int exponent = exponentLength(text, end)) {
        token.kind = CodeTokenKind::Float;
        end += exponent;
    }
    token.length = end - pos;
    return token;
}

CodeToken scanQuoted(QStringView text, int pos, QuoteMode mode)
{
    const QChar quote = text.at(pos);
    const bool isString = quote == QLatin1Char('"');
    // No escapes are read: the quote closes at the next quote of the same kind, even across lines.
    const int close = int(text.indexOf(quote, pos + 1));
    if (close >= 0)
        return {pos, close + 1 - pos, isString ? CodeTokenKind::String : CodeTokenKind::Vector};
    // An unclosed quote in SingleLine mode takes the rest of the text as an open token. In
    // WholeText mode only the quote character is dropped, and scanning resumes just after it.
    if (mode == QuoteMode::SingleLine)
        return {pos, int(text.size()) - pos, isString ? CodeTokenKind::OpenString : CodeTokenKind::OpenVector};
    return {pos, 1, CodeTokenKind::Dropped};
}

struct OperatorSpelling {
    QLatin1String text;
    Op op;
};

// Longest spellings first, so that "==" is not read as two "=".
constexpr std::array operatorSpellings{
    OperatorSpelling{QLatin1String("<<="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String(">>="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("++"), Op::Increment},
    OperatorSpelling{QLatin1String("--"), Op::Decrement},
    OperatorSpelling{QLatin1String("+="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("-="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("*="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("/="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("%="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("&="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("|="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("^="), Op::CompoundAssign},
    OperatorSpelling{QLatin1String("<<"), Op::Shift},
    OperatorSpelling{QLatin1String(">>"), Op::Shift},
    OperatorSpelling{QLatin1String("->"), Op::Arrow},
    OperatorSpelling{QLatin1String("=="), Op::Equal},
    OperatorSpelling{QLatin1String("!="), Op::NotEqual},
    OperatorSpelling{QLatin1String("<="), Op::LessEqual},
    OperatorSpelling{QLatin1String(">="), Op::GreaterEqual},
    OperatorSpelling{QLatin1String("&&"), Op::And},
    OperatorSpelling{QLatin1String("||"), Op::Or},
    OperatorSpelling{QLatin1String("+"), Op::Plus},
    OperatorSpelling{QLatin1String("-"), Op::Minus},
    OperatorSpelling{QLatin1String("*"), Op::Star},
    OperatorSpelling{QLatin1String("/"), Op::Slash},
    OperatorSpelling{QLatin1String("%"), Op::Percent},
    OperatorSpelling{QLatin1String("<"), Op::Less},
    OperatorSpelling{QLatin1String(">"), Op::Greater},
    OperatorSpelling{QLatin1String("="), Op::Assign},
    OperatorSpelling{QLatin1String("!"), Op::Not},
    OperatorSpelling{QLatin1String("&"), Op::BitAnd},
    OperatorSpelling{QLatin1String("^"), Op::BitXor},
    OperatorSpelling{QLatin1String("|"), Op::BitOr},
    OperatorSpelling{QLatin1String("~"), Op::Tilde},
    OperatorSpelling{QLatin1String("."), Op::Dot},
    OperatorSpelling{QLatin1String("("), Op::OpenParen},
    OperatorSpelling{QLatin1String(")"), Op::CloseParen},
    OperatorSpelling{QLatin1String("["), Op::OpenBracket},
    OperatorSpelling{QLatin1String("]"), Op::CloseBracket},
    OperatorSpelling{QLatin1String("{"), Op::OpenBrace},
    OperatorSpelling{QLatin1String("}"), Op::CloseBrace},
    OperatorSpelling{QLatin1String(";"), Op::Semicolon},
    OperatorSpelling{QLatin1String(":"), Op::Colon},
    OperatorSpelling{QLatin1String(","), Op::Comma},
};

bool matchesAt(QStringView text, int pos, QLatin1String spelling)
{
    // Near the end of the text the slice is shorter than the spelling, so it compares unequal
    // instead of matching part of it.
    return text.mid(pos, spelling.size()) == spelling;
}

}

bool isCodeWhitespace(QChar c)
{
    // Only these four characters are whitespace; any other blank character, such as a form feed,
    // falls through to a dropped token.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isNameStart(QChar c)
{
    // Only ASCII letters and "_" start a name, so a non-ASCII letter is dropped rather than read
    // as part of a name.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || isAsciiDigit(c);
}

CodeToken scanCodeToken(QStringView text, int pos, QuoteMode mode)
{
    const QChar c = text.at(pos);
    if (c == QLatin1Char('#') || (c == QLatin1Char('/') && at(text, pos + 1) == QLatin1Char('/'))) {
        // The comment stops before the newline, so the newline is skipped as whitespace.
        int end = int(text.indexOf(QLatin1Char('\n'), pos));
        if (end < 0)
            end = int(text.size());
        return {pos, end - pos, CodeTokenKind::Comment};
    }
    if (isNameStart(c)) {
        int end = pos + 1;
        while (end < text.size() && isNameChar(text.at(end)))
            ++end;
        CodeToken token{pos, end - pos, CodeTokenKind::Name};
        if (const auto word = keyword(text.mid(pos, end - pos))) {
            token.kind = CodeTokenKind::Keyword;
            token.keyword = *word;
        }
        return token;
    }
    // A dot starts a number only when a digit follows it; otherwise it is read as the Dot
    // operator.
    if (isAsciiDigit(c) || (c == QLatin1Char('.') && isAsciiDigit(at(text, pos + 1))))
        return scanNumber(text, pos);
    if (c == QLatin1Char('"') || c == QLatin1Char('\''))
        return scanQuoted(text, pos, mode);
    // The first-character test only filters cheaply. The first spelling that matches in full wins,
    // which is why longer spellings are listed first.
    for (const OperatorSpelling& spelling : operatorSpellings) {
        if (c == spelling.text.front() && matchesAt(text, pos, spelling.text)) {
            CodeToken token{pos, int(spelling.text.size()), CodeTokenKind::Operator};
            token.op = spelling.op;
            return token;
        }
    }
    return {pos, 1, CodeTokenKind::Dropped};
}

ScannedCode scanCode(QStringView text, int codeStart)
{
    ScannedCode scanned;
    // With no "end" keyword, stop stays at the text's length.
    scanned.stop = int(text.size());
    int pos = codeStart;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (isCodeWhitespace(c)) {
            ++pos;
            continue;
        }
        // WholeText mode means an unclosed quote costs only its quote character, and the text
        // after it is still tokenized.
        const CodeToken token = scanCodeToken(text, pos, QuoteMode::WholeText);
        // Non-ASCII offsets are taken from every token, comments and dropped characters included.
        // Whitespace never holds them, because only four ASCII characters count as whitespace.
        for (int i = token.start; i < token.start + token.length; ++i) {
            if (text.at(i).unicode() > 0x7f)
                scanned.nonAsciiCharacters.append(i);
        }
        pos = token.start + token.length;
        switch (token.kind) {
        case CodeTokenKind::Comment: break;
        case CodeTokenKind::Dropped: scanned.droppedCharacters.append(token.start); break;
        case CodeTokenKind::Keyword:
            // The "end" keyword is not kept as a token. stop becomes the offset just past it, and
            // nothing after it is scanned.
            if (token.keyword == Keyword::End) {
                scanned.endKeywordStart = token.start;
                scanned.stop = pos;
                return scanned;
            }
            scanned.tokens.append(token);
            break;
        default: scanned.tokens.append(token); break;
        }
    }
    return scanned;
}

}
