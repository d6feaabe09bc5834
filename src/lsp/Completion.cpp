/*
 * Builds the completion list for a position in a cog. The layout is read first and decides the
 * place. In the code section, a token walk from the code's start sorts the offset into a
 * statement, a jump target or a place with nothing to offer. On a line of the symbols section, the
 * words already typed decide between types, message names and extensions, and elsewhere only
 * section keywords are offered. Each answer is a whole list, and verbs get call snippets with a
 * placeholder for each parameter when the client takes snippets.
 */
#include "lsp/Completion.h"

#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/CogNames.h"
#include "check/CogOutline.h"
#include "check/EngineVerbs.h"
#include "core/KnownVerbs.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace lsp {

using coglang::CodeToken;
using coglang::CodeTokenKind;
using coglang::CogOutline;

namespace {

// The protocol's CompletionItemKind numbers for function, variable, keyword, event and type
// parameter.
enum CompletionKind { FunctionItem = 3, VariableItem = 6, KeywordItem = 14, EventItem = 23, TypeItem = 25 };
// The protocol's InsertTextFormat numbers.
enum InsertTextFormat { PlainText = 1, Snippet = 2 };

QJsonObject completionItem(const QString& label, int kind, const QString& detail)
{
    QJsonObject item{{"label", label}, {"kind", kind}};
    // An empty detail is left out rather than sent as "".
    if (!detail.isEmpty())
        item.insert("detail", detail);
    return item;
}

QJsonObject result(const QJsonArray& items)
{
    // With isIncomplete false the client takes the list as whole and filters it itself while the
    // user types, instead of asking again.
    return QJsonObject{{"isIncomplete", false}, {"items", items}};
}

QString escapedForSnippet(QString text)
{
    // Backslashes are doubled first, so the backslashes put before "$" and "}" are not doubled
    // again: "a$b}" becomes "a\$b\}".
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('$'), QLatin1String("\\$"));
    text.replace(QLatin1Char('}'), QLatin1String("\\}"));
    return text;
}

// "Sleep(${1:flex_delay})" for the syntax line "Sleep(flex_delay);": the call with a placeholder for
// each parameter the line names. Nothing when the line shows no call of the verb.
std::optional<QString> callSnippet(const QString& verb, const QString& syntax)
{
    // Found without case, so "sleep(" in the syntax line matches the verb "Sleep"; the snippet
    // keeps the verb's spelling as passed.
    const int nameAt = int(syntax.indexOf(verb + QLatin1Char('('), 0, Qt::CaseInsensitive));
    if (nameAt < 0)
        return std::nullopt;
    const int open = nameAt + int(verb.size());
    // The first ")" after the verb's own "(", so a parameter list is read as holding no
    // parentheses.
    const int close = int(syntax.indexOf(QLatin1Char(')'), open));
    if (close < 0)
        return std::nullopt;
    QStringList placeholders;
    const QString inside = syntax.mid(open + 1, close - open - 1).trimmed();
    // Empty parentheses give "Verb()" with no placeholder; placeholders are numbered from 1 in the
    // order of the parameters.
    if (!inside.isEmpty()) {
        const QStringList parameters = inside.split(QLatin1Char(','));
        for (int i = 0; i < parameters.size(); ++i)
            placeholders.append(
                QStringLiteral("${%1:%2}").arg(i + 1).arg(escapedForSnippet(parameters.at(i).trimmed())));
    }
    return escapedForSnippet(verb) + QLatin1Char('(') + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QJsonObject verbItem(const QString& verb, bool snippet)
{
    // The syntax line is looked up by the lower-case verb and also serves as the item's detail;
    // without a snippet the client inserts the label.
    const QString syntax = KnownVerbs::syntaxLine(verb.toLower());
    QJsonObject item = completionItem(verb, FunctionItem, syntax);
    if (snippet) {
        if (const std::optional<QString> text = callSnippet(verb, syntax)) {
            item.insert("insertText", *text);
            item.insert("insertTextFormat", Snippet);
        }
    }
    return item;
}

QList<coglang::Origin> gamesOf(coglang::GameChoice game)
{
    // Jedi Knight alone gives only its own origin; any other choice adds Mysteries of the Sith.
    if (game == coglang::GameChoice::JediKnight)
        return {coglang::Origin::JediKnight};
    return {coglang::Origin::JediKnight, coglang::Origin::MysteriesOfTheSith};
}

// What stands before the offset in the code section, as the engine's scanner reads it.
enum class CodePlace { Statement, AfterCallOrGoto, Quiet };

CodePlace codePlace(const QString& text, int codeStart, int offset)
{
    bool afterJump = false; // the last token before the word at the offset is "call" or "goto"
    int pos = codeStart;
    while (pos < offset) {
        if (coglang::isCodeWhitespace(text.at(pos))) {
            ++pos;
            continue;
        }
        const CodeToken token = coglang::scanCodeToken(text, pos, coglang::QuoteMode::WholeText);
        // A token of length zero still moves the walk one character on, so the loop cannot stay in
        // place.
        const int end = token.start + std::max(token.length, 1);
        // ">=" because a comment runs to the line's end: an offset at the end of a comment line is
        // still in it.
        if (token.kind == CodeTokenKind::Comment && end >= offset)
            return CodePlace::Quiet; // a comment runs to the line's end, where the offset may stand
        const bool literal = token.kind == CodeTokenKind::String || token.kind == CodeTokenKind::Vector;
        // ">" for literals: right after a closing quote the offset is outside the string.
        if (literal && end > offset)
            return CodePlace::Quiet;
        const bool word = token.kind == CodeTokenKind::Name || token.kind == CodeTokenKind::Keyword;
        // The word that reaches the offset is the one being typed, so afterJump still describes
        // the token before it; this also lets "end" itself be typed without turning quiet.
        if (word && end >= offset)
            break; // the word being typed
        if (token.kind == CodeTokenKind::Keyword && token.keyword == coglang::Keyword::End)
            return CodePlace::Quiet; // the engine reads nothing after it
        // Comments and dropped tokens leave afterJump alone, so a comment between "call" and the
        // name still gives labels. For "call fo" with the offset after "fo", "call" sets afterJump
        // and "fo" reaches the offset and stops the walk, so labels are offered.
        if (token.kind != CodeTokenKind::Comment && token.kind != CodeTokenKind::Dropped)
            afterJump = token.kind == CodeTokenKind::Keyword
                && (token.keyword == coglang::Keyword::Call || token.keyword == coglang::Keyword::Goto);
        pos = end;
    }
    return afterJump ? CodePlace::AfterCallOrGoto : CodePlace::Statement;
}

QJsonValue codeCompletion(const QString& text, const coglang::CogLayout& layout, int offset, coglang::GameChoice game,
    const ClientCapabilities& client)
{
    QJsonArray items;
    switch (codePlace(text, layout.codeStart, offset)) {
    case CodePlace::Quiet: return result(items);
    case CodePlace::AfterCallOrGoto: {
        // The outline scans the whole code again to find the labels; they are offered as functions
        // without a detail.
        const CogOutline outline(text);
        for (const coglang::CodeLabel& label : outline.labels())
            items.append(completionItem(label.name, FunctionItem, QString()));
        return result(items);
    }
    case CodePlace::Statement: break;
    }
    // A snippet would add a second pair of parentheses to a call already written.
    int wordEnd = offset;
    // The rest of the word under the cursor is skipped: for "Sle|ep(" the scan stops at "(", so
    // the verbs are inserted as plain names.
    while (wordEnd < text.size() && coglang::isNameChar(text.at(wordEnd)))
        ++wordEnd;
    const bool snippets = client.snippets && !(wordEnd < text.size() && text.at(wordEnd) == QLatin1Char('('));
    for (const QString& verb : KnownVerbs::displayNames())
        items.append(verbItem(verb, snippets));
    // Verbs of Mysteries of the Sith are added only when the choice is not Jedi Knight alone; the
    // known verbs always come first.
    if (game != coglang::GameChoice::JediKnight) {
        const auto& verbs = coglang::EngineVerbs::builtIn().all();
        for (auto it = verbs.cbegin(); it != verbs.cend(); ++it) {
            if (it->origin == coglang::Origin::MysteriesOfTheSith)
                items.append(verbItem(it->name, snippets));
        }
    }
    for (const coglang::Declaration& declaration : layout.declarations) {
        // Messages are left out; each other named declaration comes as a variable with its type as
        // detail.
        if (declaration.hasName() && declaration.typeClass != coglang::SymbolTypeClass::Message)
            items.append(completionItem(
                coglang::keyOf(text, declaration.nameWord()).toString(), VariableItem, declaration.type));
    }
    for (const char* word : {"if", "else", "while", "do", "for", "call", "goto", "return", "stop", "end"})
        items.append(completionItem(QLatin1String(word), KeywordItem, QString()));
    return result(items);
}

bool isDeclarationSeparator(QChar c)
{
    // Only space, tab and comma separate the words of a declaration line.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(',');
}

// The extensions a declaration of the type can use: only things, sectors and surfaces are linked,
// and a message takes none.
QStringList extensionsOf(const QString& type)
{
    const std::optional<coglang::SymbolTypeClass> typeClass = coglang::symbolTypeClass(type);
    // An unknown type and a message get no extensions.
    if (!typeClass || *typeClass == coglang::SymbolTypeClass::Message)
        return {};
    if (*typeClass == coglang::SymbolTypeClass::Linkable)
        return {"local", "desc=", "linkid=", "mask=", "nolink"};
    return {"local", "desc="};
}

const QStringList& symbolTypeWords()
{
    // Built once, on the first call.
    static const QStringList words{"ai", "cog", "flex", "float", "int", "keyframe", "material", "message", "model",
        "sector", "sound", "surface", "template", "thing", "vector"};
    return words;
}

// A declaration line up to the offset: its first word is a type, its second a name, then extensions.
QJsonValue declarationCompletion(const QString& text, int lineStart, int offset, coglang::GameChoice game)
{
    QJsonArray items;
    // Only the text from the line's start to the offset is read, so what follows the cursor does
    // not matter.
    const QString before = text.mid(lineStart, offset - lineStart);
    // The line reader skips a line starting with ";" and cuts a line at "#".
    if (before.startsWith(QLatin1Char(';')) || before.contains(QLatin1Char('#')))
        return result(items);
    QStringList words;
    QString word;
    // The unfinished last word stays in word and is not added to words, so words holds only those
    // the cursor has left behind; leading blanks add no empty word.
    for (const QChar c : before) {
        if (isDeclarationSeparator(c)) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (word.contains(QLatin1Char('=')))
        return result(items);                // a default or an extension's value
    // For "thing door " the words are thing and door, so position 2 asks for extensions.
    const qsizetype position = words.size(); // of the word being typed
    if (position == 0) {
        for (const QString& type : symbolTypeWords())
            items.append(completionItem(type, TypeItem, QString()));
        items.append(completionItem(QStringLiteral("end"), KeywordItem, QString()));
        return result(items);
    }
    const QString type = words.first().toLower();
    // After "message" the engine's message names are offered; after any other type the name is
    // free and nothing is offered.
    if (position == 1) {
        if (type == QLatin1String("message")) {
            for (coglang::Origin origin : gamesOf(game)) {
                for (const QString& message : coglang::messageNames(origin))
                    items.append(completionItem(message, EventItem, coglang::originDisplayName(origin)));
            }
        }
        return result(items);
    }
    QStringList written;
    for (qsizetype i = 2; i < words.size(); ++i)
        written.append(words.at(i).section(QLatin1Char('='), 0, 0).toLower());
    for (const QString& extension : extensionsOf(type)) {
        if (!written.contains(extension.section(QLatin1Char('='), 0, 0)))
            items.append(completionItem(extension, KeywordItem, QString()));
    }
    return result(items);
}

int lineStartOf(const QString& text, int offset)
{
    int start = offset;
    while (start > 0 && text.at(start - 1) != QLatin1Char('\n') && text.at(start - 1) != QLatin1Char('\r'))
        --start;
    return start;
}

}

QJsonValue completion(
    const TextDocument& document, int offset, coglang::GameChoice game, const ClientCapabilities& client)
{
    const QString& text = document.text();
    const coglang::CogLayout layout = coglang::readCogLayout(text);
    // Inside the code the code's own rules decide, even on a line that looks like a declaration.
    if (layout.codeStart >= 0 && offset >= layout.codeStart)
        return codeCompletion(text, layout, offset, game, client);
    const int lineStart = lineStartOf(text, offset);
    // Between the "code" keyword and the start of the code.
    if (layout.codeKeywordStart >= 0 && offset > layout.codeKeywordStart)
        return result(QJsonArray()); // the rest of the "code" line is not read
    // The "symbols" line itself is excluded and the line of "end" included, so a declaration or
    // the section's "end" can be typed there; with no "end" the section runs on.
    const bool inSymbols = layout.symbolsKeywordStart >= 0 && lineStart > layout.symbolsKeywordStart
        && (layout.symbolsEndStart < 0 || lineStart <= layout.symbolsEndStart);
    if (inSymbols)
        return declarationCompletion(text, lineStart, offset, game);
    // Outside the section: after "symbols" only "code" can follow, before it "symbols" and
    // "flags".
    const bool afterSymbols = layout.symbolsKeywordStart >= 0 && lineStart > layout.symbolsKeywordStart;
    const QStringList words = afterSymbols ? QStringList{"code"} : QStringList{"symbols", "flags"};
    QJsonArray items;
    for (const QString& word : words)
        items.append(completionItem(word, KeywordItem, QString()));
    return result(items);
}

}
