/*
 * Indexes where a cog's names are declared and used, built once in the constructor from two
 * readers: readCogLayout supplies the symbol declarations and section keywords, and scanCode
 * tokenizes the code section from layout.codeStart. Declarations, labels and every code name token
 * are stored in the order they are read, and each query is a linear scan of these vectors. All
 * offsets refer to the text given to the constructor, so items() needs that same text for its line
 * numbers to match.
 */
#include "check/CogOutline.h"

#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/EngineVerbs.h"

#include <QSet>

#include <algorithm>

namespace coglang {

namespace {

// Walks outward from offset to the nearest CR or LF on each side, so the span excludes the line
// break; for a CRLF ending it stops at the CR.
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
    const CogLayout layout = readCogLayout(text);
    for (const Declaration& declaration : layout.declarations) {
        if (!declaration.hasName())
            continue;
        const ConfigToken& name = declaration.nameWord();
        SymbolDeclaration symbol;
        symbol.name = keyOf(text, name).toString();
        symbol.type = declaration.type;
        // The span covers only the key, so for "speed=2" it is the five characters of "speed".
        symbol.nameSpan = TextSpan{name.start, name.keyLength()};
        symbol.line = lineAround(text, name.start);
        symbol.isMessage = declaration.typeClass == SymbolTypeClass::Message;
        // Words 0 and 1 are the type and the name; any later word whose key is local, in any case,
        // marks the symbol local.
        for (int i = 2; i < declaration.words.size(); ++i) {
            if (keyOf(text, declaration.words.at(i)).compare(QLatin1String("local"), Qt::CaseInsensitive) == 0)
                symbol.isLocal = true;
        }
        declarations_.append(symbol);
    }
    if (layout.symbolsKeywordStart >= 0) {
        const int end =
            layout.codeKeywordStart > layout.symbolsKeywordStart ? layout.codeKeywordStart : int(text.size());
        symbolsSection_ = TextSpan{layout.symbolsKeywordStart, end - layout.symbolsKeywordStart};
    }
    // Without a code section there are no labels or code names, and codeSection_ keeps its start
    // of -1.
    if (layout.codeStart < 0)
        return;

    const ScannedCode code = scanCode(text, layout.codeStart);
    codeSection_ = TextSpan{layout.codeKeywordStart, code.stop - layout.codeKeywordStart};
    const auto& tokens = code.tokens;
    for (int i = 0; i < tokens.size(); ++i) {
        const CodeToken& token = tokens.at(i);
        if (token.kind != CodeTokenKind::Name)
            continue;
        CodeName name;
        name.span = TextSpan{token.start, token.length};
        name.lowerName = text.mid(token.start, token.length).toLower();
        name.isLabel = i + 1 < tokens.size() && tokens.at(i + 1).kind == CodeTokenKind::Operator
            && tokens.at(i + 1).op == Op::Colon;
        name.afterCallOrGoto = i > 0 && tokens.at(i - 1).kind == CodeTokenKind::Keyword
            && (tokens.at(i - 1).keyword == Keyword::Call || tokens.at(i - 1).keyword == Keyword::Goto);
        // Set only for a name directly followed by an opening parenthesis that the built-in verb
        // table knows by its lowercased name; occurrences() uses it to leave such calls out of a
        // declared symbol's uses.
        name.callsVerb = i + 1 < tokens.size() && tokens.at(i + 1).kind == CodeTokenKind::Operator
            && tokens.at(i + 1).op == Op::OpenParen && EngineVerbs::builtIn().find(name.lowerName);
        if (name.isLabel)
            labels_.append(CodeLabel{text.mid(token.start, token.length), name.span});
        codeNames_.append(name);
    }
}

// Only the start is compared, so any offset past the code keyword counts; with no code section the
// start is -1 and the answer is false.
bool CogOutline::isInCode(int offset) const
{
    return codeSection_.start >= 0 && offset > codeSection_.start;
}

// Code names are tried before declarations, and their loop stops at the first name starting past
// the offset, which relies on codeNames_ being in text order. A declaration hit reports inCode
// false and lowercases the name as written.
std::optional<NameAtCursor> CogOutline::nameAt(int offset) const
{
    // The cursor may stand just after the name, as it does while typing.
    const auto touches = [offset](const TextSpan& span) { return offset >= span.start && offset <= span.end(); };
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

// Declaration names compare case-insensitively, but code names compare exactly against lowerName,
// so the caller must pass it lowercased. Without declarations, labels are dropped as well. Verb
// calls are excluded only when the name is declared: with "flex sleep" declared, "Sleep(1)" adds
// no span, while in a cog without that declaration each Sleep( call is an occurrence.
QVector<TextSpan> CogOutline::occurrences(const QString& lowerName, bool withDeclarations) const
{
    QVector<TextSpan> spans;
    if (withDeclarations) {
        for (const SymbolDeclaration& declaration : declarations_) {
            if (declaration.name.compare(lowerName, Qt::CaseInsensitive) == 0)
                spans.append(declaration.nameSpan);
        }
    }
    const bool declared = declarationOf(lowerName) != nullptr;
    for (const CodeName& name : codeNames_) {
        if (name.lowerName == lowerName && (withDeclarations || !name.isLabel) && !(declared && name.callsVerb))
            spans.append(name.span);
    }
    return spans;
}

QVector<OutlineItem> CogOutline::items(QStringView text) const
{
    QVector<OutlineItem> items;
    items.reserve(declarations_.size() + labels_.size());
    QSet<QString> messages;
    for (const SymbolDeclaration& declaration : declarations_) {
        items.append(
            OutlineItem{OutlineItem::Kind::Symbol, declaration.type, declaration.name, declaration.nameSpan.start});
        if (declaration.isMessage)
            messages.insert(declaration.name.toLower());
    }
    for (const CodeLabel& label : labels_) {
        const OutlineItem::Kind kind =
            messages.contains(label.name.toLower()) ? OutlineItem::Kind::MessageHandler : OutlineItem::Kind::Label;
        items.append(OutlineItem{kind, QString(), label.name, label.nameSpan.start});
    }
    // Labels follow the declarations in any cog the engine reads; a broken one is put in order too,
    // so that one pass counts the lines up to each item.
    std::stable_sort(
        items.begin(), items.end(), [](const OutlineItem& a, const OutlineItem& b) { return a.offset < b.offset; });
    int line = 1;
    qsizetype at = 0;
    for (OutlineItem& item : items) {
        const qsizetype to = qMin<qsizetype>(item.offset, text.size());
        for (; at < to; ++at) {
            const QChar c = text.at(at);
            if (c == QLatin1Char('\n')
                || (c == QLatin1Char('\r') && (at + 1 >= text.size() || text.at(at + 1) != QLatin1Char('\n'))))
                ++line;
        }
        item.line = line;
    }
    return items;
}

}
