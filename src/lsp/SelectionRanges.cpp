#include "lsp/SelectionRanges.h"

#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/CogOutline.h"
#include "lsp/ProtocolJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace lsp {

using coglang::CodeToken;
using coglang::CodeTokenKind;
using coglang::Op;
using coglang::TextSpan;

namespace {

bool isOperator(const CodeToken& token, Op op)
{
    return token.kind == CodeTokenKind::Operator && token.op == op;
}

bool opens(const CodeToken& token)
{
    return isOperator(token, Op::OpenParen) || isOperator(token, Op::OpenBracket) || isOperator(token, Op::OpenBrace);
}

bool closes(const CodeToken& token)
{
    return isOperator(token, Op::CloseParen) || isOperator(token, Op::CloseBracket)
        || isOperator(token, Op::CloseBrace);
}

TextSpan spanOf(int start, int end)
{
    return TextSpan{start, end - start};
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The line around the offset without its line break and the blanks at either end.
TextSpan trimmedLine(const QString& text, int offset)
{
    int start = offset;
    while (start > 0 && !isLineBreak(text.at(start - 1)))
        --start;
    int end = offset;
    while (end < text.size() && !isLineBreak(text.at(end)))
        ++end;
    while (start < end && text.at(start).isSpace())
        ++start;
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return spanOf(start, end);
}

TextSpan trimmedEnd(const QString& text, int start, int end)
{
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return spanOf(start, end);
}

// The token index of the bracket that closes the one at `open` before `limit`, or -1.
int closingOf(const QVector<CodeToken>& tokens, int open, int limit)
{
    int depth = 0;
    for (int i = open; i < limit; ++i) {
        if (opens(tokens.at(i)))
            ++depth;
        else if (closes(tokens.at(i)) && --depth == 0)
            return i;
    }
    return -1;
}

// The "if", "while", "for", "else" or "do" a block belongs to, or -1.
int controllingWord(const QVector<CodeToken>& tokens, int openBrace)
{
    int before = openBrace - 1;
    if (before >= 0 && isOperator(tokens.at(before), Op::CloseParen)) {
        for (int depth = 0; before >= 0; --before) {
            if (isOperator(tokens.at(before), Op::CloseParen))
                ++depth;
            else if (isOperator(tokens.at(before), Op::OpenParen) && --depth == 0)
                break;
        }
        --before;
    }
    if (before < 0 || tokens.at(before).kind != CodeTokenKind::Keyword)
        return -1;
    switch (tokens.at(before).keyword) {
    case coglang::Keyword::If:
    case coglang::Keyword::While:
    case coglang::Keyword::For:
    case coglang::Keyword::Else:
    case coglang::Keyword::Do: return before;
    default: return -1;
    }
}

int firstTokenFrom(const QVector<CodeToken>& tokens, int offset)
{
    return int(std::lower_bound(tokens.begin(), tokens.end(), offset, [](const CodeToken& token, int at) {
        return token.start < at;
    }) - tokens.begin());
}

// The ranges around an offset in the code between `from` and `to` (a handler): the token, then for
// each bracket pair around it from the innermost out the argument, the list and the call (or the
// bracketed part, or the block).
void addCodeRanges(const QVector<CodeToken>& tokens, int from, int to, int offset, QVector<TextSpan>& ranges)
{
    const auto endOf = [&tokens](int i) { return tokens.at(i).start + tokens.at(i).length; };
    const int limit = firstTokenFrom(tokens, to);
    // The brackets still open at the offset, from the outermost in.
    QVector<int> open;
    int at = firstTokenFrom(tokens, from);
    for (; at < limit && endOf(at) <= offset; ++at) {
        if (opens(tokens.at(at)))
            open.append(at);
        else if (closes(tokens.at(at)) && !open.isEmpty())
            open.removeLast();
    }
    // The token at the offset, or a word just before it, as the cursor stands after a word while typing.
    if (at < tokens.size() && tokens.at(at).start <= offset)
        ranges.append(TextSpan{tokens.at(at).start, tokens.at(at).length});
    else if (at > 0 && endOf(at - 1) == offset && tokens.at(at - 1).kind != CodeTokenKind::Operator)
        ranges.append(TextSpan{tokens.at(at - 1).start, tokens.at(at - 1).length});

    for (int b = int(open.size()) - 1; b >= 0; --b) {
        const int o = open.at(b);
        const int c = closingOf(tokens, o, limit);
        if (c < 0)
            continue;
        const bool isCall =
            isOperator(tokens.at(o), Op::OpenParen) && o > 0 && tokens.at(o - 1).kind == CodeTokenKind::Name;
        if (!isCall) {
            ranges.append(spanOf(tokens.at(o).start, endOf(c)));
            if (isOperator(tokens.at(o), Op::OpenBrace)) {
                const int statement = controllingWord(tokens, o);
                if (statement >= 0)
                    ranges.append(spanOf(tokens.at(statement).start, endOf(c)));
            }
            continue;
        }
        // The argument: between the commas of this call around the offset.
        int first = o + 1;
        int last = c - 1;
        int depth = 0;
        for (int i = o + 1; i < c; ++i) {
            if (opens(tokens.at(i)))
                ++depth;
            else if (closes(tokens.at(i)))
                --depth;
            else if (depth == 0 && isOperator(tokens.at(i), Op::Comma)) {
                if (tokens.at(i).start < offset) {
                    first = i + 1;
                } else {
                    last = i - 1;
                    break;
                }
            }
        }
        if (first <= last)
            ranges.append(spanOf(tokens.at(first).start, endOf(last)));
        if (o + 1 < c)
            ranges.append(spanOf(tokens.at(o + 1).start, endOf(c - 1)));
        ranges.append(spanOf(tokens.at(o - 1).start, endOf(c)));
    }
}

// The cog read once for all the positions of a request.
struct ReadCog {
    explicit ReadCog(const QString& text)
        : layout(coglang::readCogLayout(text))
        , outline(text)
    {
        if (layout.codeStart >= 0)
            code = coglang::scanCode(text, layout.codeStart);
    }

    coglang::CogLayout layout;
    coglang::CogOutline outline;
    coglang::ScannedCode code;
};

QJsonObject selectionRange(const TextDocument& document, const ReadCog& cog, int offset)
{
    const QString& text = document.text();
    const coglang::CogLayout& layout = cog.layout;
    const coglang::CogOutline& outline = cog.outline;
    const TextSpan code = outline.codeSection();
    QVector<TextSpan> ranges;
    if (layout.codeStart >= 0 && offset >= layout.codeStart && offset <= code.end()) {
        const coglang::ScannedCode& scanned = cog.code;
        const int codeEnd = scanned.endKeywordStart >= 0 ? scanned.endKeywordStart : int(text.size());
        // The handler: from the last label at or before the offset to the next.
        const auto& labels = outline.labels();
        const auto next = std::upper_bound(labels.begin(), labels.end(), offset,
            [](int at, const coglang::CodeLabel& label) { return at < label.nameSpan.start; });
        const int handlerStart = next == labels.begin() ? layout.codeStart : (next - 1)->nameSpan.start;
        const int handlerEnd = next == labels.end() ? codeEnd : next->nameSpan.start;
        addCodeRanges(scanned.tokens, handlerStart, handlerEnd, offset, ranges);
        ranges.append(trimmedLine(text, offset));
        if (next != labels.begin())
            ranges.append(trimmedEnd(text, handlerStart, handlerEnd));
        ranges.append(code);
    } else if (layout.symbolsKeywordStart >= 0 && offset >= layout.symbolsKeywordStart
        && (layout.codeKeywordStart < 0 || offset < layout.codeKeywordStart)) {
        int start = offset;
        while (start > 0 && coglang::isNameChar(text.at(start - 1)))
            --start;
        int end = offset;
        while (end < text.size() && coglang::isNameChar(text.at(end)))
            ++end;
        if (end > start)
            ranges.append(spanOf(start, end));
        ranges.append(trimmedLine(text, offset));
        const int sectionEnd =
            layout.symbolsEndStart >= 0 ? layout.symbolsEndStart + 3 : outline.symbolsSection().end();
        ranges.append(trimmedEnd(text, layout.symbolsKeywordStart, sectionEnd));
    } else {
        ranges.append(trimmedLine(text, offset));
    }
    ranges.append(spanOf(0, int(text.size())));

    // Smallest first; a range that does not hold the one before it (or equals it) is left out, as
    // the protocol wants each range strictly inside its parent.
    std::stable_sort(
        ranges.begin(), ranges.end(), [](const TextSpan& a, const TextSpan& b) { return a.length < b.length; });
    QVector<TextSpan> chain;
    for (const TextSpan& range : std::as_const(ranges)) {
        if (range.start > offset || range.end() < offset)
            continue;
        if (!chain.isEmpty()
            && (range.start > chain.last().start || range.end() < chain.last().end()
                || (range.start == chain.last().start && range.end() == chain.last().end())))
            continue;
        chain.append(range);
    }
    QJsonObject selection;
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        QJsonObject inner{{"range", rangeOf(document, *it)}};
        if (!selection.isEmpty())
            inner.insert("parent", selection);
        selection = inner;
    }
    return selection;
}

}

QJsonValue selectionRanges(const TextDocument& document, const QVector<int>& offsets)
{
    const ReadCog cog(document.text());
    QJsonArray selections;
    for (int offset : offsets)
        selections.append(selectionRange(document, cog, std::clamp(offset, 0, int(document.text().size()))));
    return selections;
}

}
