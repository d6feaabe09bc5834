/*
 * Finds the innermost function call whose parentheses enclose a caret, for call-tips. It scans
 * code tokens from the code section's start to the caret, keeping a stack of open "(" and "[". A
 * "(" right after a name opens a call, and each comma counts toward the innermost open entry.
 * Semicolons and braces empty the stack. Reaching "end", or a caret outside the code section,
 * gives an empty context.
 */
#include "check/CallContext.h"

#include "check/CodeScanner.h"
#include "check/CogLayout.h"

#include <QVector>

namespace coglang {

namespace {

// One open "(" or "["; only a "(" after a name is a call, located by nameStart and nameLength.
struct OpenBracket {
    bool isCall = false;
    int nameStart = -1;
    int nameLength = 0;
    int openParen = -1;
    int argumentIndex = 0;
};

}

CallContext callContextAt(const QString& text, int position)
{
    const int codeStart = readCogLayout(text).codeStart;
    // A text without a code section gives a codeStart below zero.
    if (codeStart < 0 || position < codeStart || position > text.size())
        return {};
    QVector<OpenBracket> open;
    CodeToken previous;
    bool hasPrevious = false;
    int pos = codeStart;
    while (pos < position) {
        if (isCodeWhitespace(text.at(pos))) {
            ++pos;
            continue;
        }
        const CodeToken token = scanCodeToken(text, pos, QuoteMode::WholeText);
        // A token that straddles the caret is not counted, so anything inside it adds no bracket
        // or comma.
        if (token.start + token.length > position)
            break; // the caret is inside this token: a name, a number, a literal or a remark
        pos = token.start + token.length;
        if (token.kind == CodeTokenKind::Keyword && token.keyword == Keyword::End)
            return {}; // past the code section
        if (token.kind == CodeTokenKind::Operator) {
            switch (token.op) {
            case Op::OpenParen: {
                OpenBracket bracket;
                bracket.openParen = token.start;
                if (hasPrevious && previous.kind == CodeTokenKind::Name) {
                    bracket.isCall = true;
                    bracket.nameStart = previous.start;
                    bracket.nameLength = previous.length;
                }
                open.append(bracket);
                break;
            }
            // "[" is never a call but still takes the commas inside it, so a comma in an index
            // does not advance the call's argument index.
            case Op::OpenBracket: open.append(OpenBracket{}); break;
            case Op::CloseParen:
            case Op::CloseBracket:
                // An unmatched closer is ignored.
                if (!open.isEmpty())
                    open.removeLast();
                break;
            case Op::Comma:
                if (!open.isEmpty())
                    ++open.last().argumentIndex;
                break;
            case Op::Semicolon:
            case Op::OpenBrace:
            case Op::CloseBrace:
                open.clear(); // no call reaches past a statement's end
                break;
            default: break;
            }
        }
        // Remarks do not become the previous token, so a remark between a name and its "(" still
        // leaves a call.
        if (token.kind != CodeTokenKind::Comment && token.kind != CodeTokenKind::Dropped) {
            previous = token;
            hasPrevious = true;
        }
    }
    // Innermost call first: "f(a, g(b" gives g, argument 0; "f(a, (b" gives f, argument 1, because
    // a bare "(" is skipped.
    for (int i = int(open.size()) - 1; i >= 0; --i) {
        const OpenBracket& bracket = open.at(i);
        if (!bracket.isCall)
            continue;
        CallContext context;
        context.insideCall = true;
        context.name = text.mid(bracket.nameStart, bracket.nameLength).toLower();
        context.argumentIndex = bracket.argumentIndex;
        context.nameStart = bracket.nameStart;
        context.openParen = bracket.openParen;
        return context;
    }
    return {};
}

}
