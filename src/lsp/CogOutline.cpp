/*
 * Indexes one cog's names for the cursor features. The constructor reads the declarations and
 * scans the code once, and every query after that only walks the stored lists. A declaration keeps
 * its name as written, its type, its span and its line. Each name token of the code keeps a
 * lower-case copy, whether a colon follows it (a label) and whether it follows "call" or "goto".
 * Declarations and labels are matched without case, but code names are compared with their
 * lower-case copy, so callers pass names already lowered.
 */
#include "lsp/CogOutline.h"

#include "check/CodeScanner.h"
#include "check/CogLayout.h"

#include <algorithm>

namespace lsp {

namespace {

// The span of the line holding the offset, without its line break: for "a\nbc\n" and offset 3 it
// is start 2, length 2. Both "\n" and "\r" end a line, so "\r\n" text works too.
TextSpan lineAround(const QString& text, int offset)
{
    int start = offset;
    while (start > 0 && text.at(start - 1) != QLatin1Char('\n') && text.at(start - 1) != QLatin1Char('\r'))
        --start;
    int end = offset;
    while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
        ++end;
    return TextSpan{start, end - start};
}

}

CogOutline::CogOutline(const QString& text)
{
    const coglang::CogLayout layout = coglang::readCogLayout(text);
    for (const coglang::Declaration& declaration : layout.declarations) {
        if (!declaration.hasName())
            continue;
        const coglang::ConfigToken& name = declaration.nameWord();
        SymbolDeclaration symbol;
        symbol.name = coglang::keyOf(text, name).toString();
        symbol.type = declaration.type;
        symbol.nameSpan = TextSpan{name.start, name.keyLength()};
        symbol.line = lineAround(text, name.start);
        symbol.isMessage = declaration.typeClass == coglang::SymbolTypeClass::Message;
        // Words 0 and 1 are the type and the name; "local" is looked for among the rest in any
        // case.
        for (int i = 2; i < declaration.words.size(); ++i) {
            if (coglang::keyOf(text, declaration.words.at(i)).compare(QLatin1String("local"), Qt::CaseInsensitive) == 0)
                symbol.isLocal = true;
        }
        declarations_.append(symbol);
    }
    if (layout.symbolsKeywordStart >= 0) {
        // Without a "code" keyword after it, the symbols section runs to the text's end.
        const int end =
            layout.codeKeywordStart > layout.symbolsKeywordStart ? layout.codeKeywordStart : int(text.size());
        symbolsSection_ = TextSpan{layout.symbolsKeywordStart, end - layout.symbolsKeywordStart};
    }
    if (layout.codeStart < 0)
        return;

    const coglang::ScannedCode code = coglang::scanCode(text, layout.codeStart);
    // The code section begins at the "code" keyword itself and stops where the scanner stopped
    // reading.
    codeSection_ = TextSpan{layout.codeKeywordStart, code.stop - layout.codeKeywordStart};
    const auto& tokens = code.tokens;
    for (int i = 0; i < tokens.size(); ++i) {
        const coglang::CodeToken& token = tokens.at(i);
        if (token.kind != coglang::CodeTokenKind::Name)
            continue;
        CodeName name;
        name.span = TextSpan{token.start, token.length};
        name.lowerName = text.mid(token.start, token.length).toLower();
        // A name directly followed by a colon token is a label, as in "startup:".
        name.isLabel = i + 1 < tokens.size() && tokens.at(i + 1).kind == coglang::CodeTokenKind::Operator
            && tokens.at(i + 1).op == coglang::Op::Colon;
        name.afterCallOrGoto = i > 0 && tokens.at(i - 1).kind == coglang::CodeTokenKind::Keyword
            && (tokens.at(i - 1).keyword == coglang::Keyword::Call
                || tokens.at(i - 1).keyword == coglang::Keyword::Goto);
        if (name.isLabel)
            labels_.append(CodeLabel{text.mid(token.start, token.length), name.span});
        codeNames_.append(name);
    }
}

bool CogOutline::isInCode(int offset) const
{
    // Strictly greater, so the first character of the "code" keyword is not counted as code; with
    // no code section nothing is.
    return codeSection_.start >= 0 && offset > codeSection_.start;
}

std::optional<NameAtCursor> CogOutline::nameAt(int offset) const
{
    // The cursor may stand just after the name, as it does while typing.
    const auto touches = [offset](const TextSpan& span) { return offset >= span.start && offset <= span.end(); };
    // Code names are in text order, so the loop stops at the first one starting past the offset.
    // Declarations are tried only when no code name touches the offset.
    for (const CodeName& name : codeNames_) {
        if (name.span.start > offset)
            break;
        if (touches(name.span))
            return NameAtCursor{name.lowerName, name.span, true, name.afterCallOrGoto};
    }
    for (const SymbolDeclaration& declaration : declarations_) {
        if (touches(declaration.nameSpan))
            return NameAtCursor{declaration.name.toLower(), declaration.nameSpan, false, false};
    }
    return std::nullopt;
}

const SymbolDeclaration* CogOutline::declarationOf(const QString& lowerName) const
{
    // With the same name declared twice, the first declaration wins; labelOf keeps the same rule.
    for (const SymbolDeclaration& declaration : declarations_) {
        if (declaration.name.compare(lowerName, Qt::CaseInsensitive) == 0)
            return &declaration;
    }
    return nullptr;
}

const CodeLabel* CogOutline::labelOf(const QString& lowerName) const
{
    for (const CodeLabel& label : labels_) {
        if (label.name.compare(lowerName, Qt::CaseInsensitive) == 0)
            return &label;
    }
    return nullptr;
}

// Declarations come first, then the code's uses in text order. Labels count as declarations, so
// without them a label's own "name:" is left out while a "call name" stays.
QVector<TextSpan> CogOutline::occurrences(const QString& lowerName, bool withDeclarations) const
{
    QVector<TextSpan> spans;
    if (withDeclarations) {
        for (const SymbolDeclaration& declaration : declarations_) {
            if (declaration.name.compare(lowerName, Qt::CaseInsensitive) == 0)
                spans.append(declaration.nameSpan);
        }
    }
    for (const CodeName& name : codeNames_) {
        // Exact comparison with the lower-case copy, so a lowerName with capitals finds no code
        // names.
        if (name.lowerName == lowerName && (withDeclarations || !name.isLabel))
            spans.append(name.span);
    }
    return spans;
}

}
