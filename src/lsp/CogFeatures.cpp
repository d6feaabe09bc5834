/*
 * Answers a cog document's language-server requests (diagnostics, hover, signature help,
 * definition, references, document symbols, rename) from its current text. Each answer builds its
 * own CogOutline or check of the text and turns the text offsets it finds into protocol ranges
 * with rangeOf and location. Diagnostics are written straight into the bytes of a whole
 * publishDiagnostics notification, framed by DiagnosticsHead and DiagnosticsTail.
 * diagnosticsListOf cuts the list back out of such a message and relies on that same framing. A
 * refused rename throws ResponseError rather than returning a value.
 */
#include "lsp/CogFeatures.h"

#include "check/CodeScanner.h"
#include "check/CogChecker.h"
#include "check/CogNames.h"
#include "check/CogOutline.h"
#include "check/EngineVerbs.h"
#include "check/MessageTable.h"
#include "check/TextPositions.h"
#include "core/CallTip.h"
#include "core/FlagTable.h"
#include "core/FlagVerbs.h"
#include "core/KnownVerbs.h"
#include "core/Texts.h"
#include "lsp/ClientCapabilities.h"
#include "lsp/CodeActions.h"
#include "lsp/ProtocolError.h"
#include "lsp/ProtocolJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace lsp {

using coglang::CodeLabel;
using coglang::CogOutline;
using coglang::NameAtCursor;
using coglang::SymbolDeclaration;
using coglang::TextSpan;

namespace {

// The protocol's SymbolKind numbers for the kinds the outline maps to; only these are used.
enum SymbolKind { Namespace = 3, Function = 12, Variable = 13, Object = 19, Event = 24 };

// The protocol's DiagnosticSeverity numbers: a note becomes 3 (information). The return after the
// switch covers a value outside the enum.
int severityNumber(coglang::Severity severity)
{
    switch (severity) {
    case coglang::Severity::Error: return 1;
    case coglang::Severity::Warning: return 2;
    case coglang::Severity::Note: return 3;
    }
    return 2;
}

// Takes a name as a verb when the known-verb list holds it in any game, or when a built-in engine
// verb of either game has it. A rename is then refused whichever game the client chose.
bool isVerbOfEitherGame(const QString& lowerName)
{
    if (KnownVerbs::contains(lowerName))
        return true;
    const coglang::VerbInfo* verb = coglang::EngineVerbs::builtIn().find(lowerName);
    return verb && (verb->origin == coglang::Origin::JediKnight || verb->origin == coglang::Origin::MysteriesOfTheSith);
}

// A new name that would change what the cog does is refused: it must be a name, and not one the
// cog or the engine already gives a meaning (names are the same whatever their case).
void refuseUnsafeName(const CogOutline& outline, const QString& oldLowerName, const QString& newName)
{
    // Static, so the pattern is compiled once. "2door" and "my-name" fail it; "_door2" passes.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!pattern.match(newName).hasMatch())
        throw ResponseError{RequestFailed, Texts::lspBadNewName(newName)};
    if (coglang::keyword(newName))
        throw ResponseError{RequestFailed, Texts::lspRenameKeyword(newName)};
    const QString lowerName = newName.toLower();
    // A new name that differs from the old one only in case ("Door" to "door") skips the clash
    // checks, which would otherwise find the symbol being renamed.
    if (lowerName != oldLowerName) {
        if (outline.declarationOf(lowerName))
            throw ResponseError{RequestFailed, Texts::lspRenameClash(newName, Texts::LspRenameClashSymbol)};
        if (outline.labelOf(lowerName))
            throw ResponseError{RequestFailed, Texts::lspRenameClash(newName, Texts::LspRenameClashLabel)};
    }
    // These refusals hold even for a new name that differs only in case.
    if (coglang::messageOrigin(lowerName))
        throw ResponseError{RequestFailed, Texts::lspRenameMessageName(newName)};
    if (isVerbOfEitherGame(lowerName))
        throw ResponseError{RequestFailed, Texts::lspRenameVerb(newName)};
    if (coglang::isGlobalVariable(lowerName))
        throw ResponseError{RequestFailed, Texts::lspRenameGlobal(newName)};
}

// The parameters of a syntax line such as "SetThingLight(thing, light, time);" as offsets in it.
QJsonArray parameterLabels(const QString& syntax)
{
    QJsonArray labels;
    // Offsets are a [from, to) pair into the syntax line, trimmed of spaces. For "F(a, b)" (open
    // 1, close 6) they come to [2,3] and [5,6].
    const int open = int(syntax.indexOf(QLatin1Char('(')));
    const int close = open < 0 ? -1 : int(syntax.indexOf(QLatin1Char(')'), open));
    // Covers a line without '(' (open and close both -1), one without a closing ')', and an empty
    // list such as "F()" (close == open + 1); each yields no parameters.
    if (close <= open + 1)
        return labels;
    int start = open + 1;
    // Runs up to close itself, so the last parameter ends at ')' as the others end at ','.
    for (int i = open + 1; i <= close; ++i) {
        if (i == close || syntax.at(i) == QLatin1Char(',')) {
            int from = start;
            int to = i;
            while (from < to && syntax.at(from).isSpace())
                ++from;
            while (to > from && syntax.at(to - 1).isSpace())
                --to;
            labels.append(QJsonObject{{"label", QJsonArray{from, to}}});
            start = i + 1;
        }
    }
    return labels;
}

// A line of cog text as the hover shows it: a block of code in markdown, the line alone otherwise.
QString codeBlock(const QString& line, bool markdown)
{
    return markdown ? QStringLiteral("```cog\n") + line + QStringLiteral("\n```") : line;
}

QJsonObject hoverResult(const QString& value, bool markdown, const QJsonObject& range)
{
    return QJsonObject{
        {"contents", QJsonObject{{"kind", markdown ? "markdown" : "plaintext"}, {"value", value}}}, {"range", range}};
}

// An integer literal as the engine reads it: "0x" hex, a leading 0 octal (where a digit is no
// octal digit, the value is 0), else decimal.
std::optional<quint32> integerValue(QStringView literal)
{
    // A bare "0x" or a value past 32 bits leaves ok false in the hex and decimal branches, so the
    // literal reads as absent. A single "0" takes the decimal branch.
    bool ok = false;
    quint32 value = 0;
    if (literal.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = literal.mid(2).toUInt(&ok, 16);
    else if (literal.size() > 1 && literal.startsWith(QLatin1Char('0')))
        return literal.toUInt(nullptr, 8); // "08" is no octal number: 0, as the engine reads it
    else
        value = literal.toUInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// On an integer passed where a verb takes flags: the value, and each bit set with its meaning.
QJsonValue flagsHover(const TextDocument& document, int offset, coglang::Game game, const ClientCapabilities& client)
{
    const QString& text = document.text();
    // Walks back to the start of the name-like run the offset stands in; only a run that begins
    // with a digit can be the number.
    int start = offset;
    while (start > 0 && coglang::isNameChar(text.at(start - 1)))
        --start;
    if (start >= text.size() || !text.at(start).isDigit())
        return QJsonValue::Null;
    const coglang::CodeToken token = coglang::scanCodeToken(text, start, coglang::QuoteMode::WholeText);
    // The token must reach the offset, so a cursor just after the last digit still counts.
    if (token.kind != coglang::CodeTokenKind::Integer || token.start + token.length < offset)
        return QJsonValue::Null;
    // callTipAt gives the verb whose call the offset is in and the index of the argument it is on.
    const std::optional<CallTip> tip = callTipAt(text, offset, game);
    if (!tip)
        return QJsonValue::Null;
    const std::optional<FlagVerbs::FlagArgument> flags = FlagVerbs::flagArgument(tip->verb);
    if (!flags || flags->argument != tip->argument)
        return QJsonValue::Null;
    const FlagTable::Family* family = FlagTable::instance().family(flags->family);
    const std::optional<quint32> value = integerValue(QStringView(text).mid(token.start, token.length));
    if (!family || !value)
        return QJsonValue::Null;
    // Lower-case hex without padding, e.g. 0x41.
    const auto hex = [](quint32 number) { return QStringLiteral("0x") + QString::number(number, 16); };
    QString lines = Texts::lspFlags(hex(*value), *value, family->name);
    if (*value == 0)
        lines += QLatin1Char(' ') + Texts::LspNoFlagSet;
    // One line per set bit: a value of 5 lists 0x1 and then 0x4.
    for (int bit = 0; bit < 32; ++bit) {
        const quint32 mask = quint32(1) << bit;
        if (!(*value & mask))
            continue;
        QString meaning = Texts::LspFlagUndescribed;
        // The family's bit whose value is exactly this mask gives the meaning (the last such bit
        // wins); a bit without one keeps the undescribed text.
        for (const FlagTable::Bit& described : family->bits) {
            if (described.value == mask)
                meaning = described.text;
        }
        lines += QStringLiteral("\n- ") + hex(mask) + QStringLiteral(": ") + meaning;
    }
    return hoverResult(lines, client.markdownHover, rangeOf(document, token.start, token.start + token.length));
}

// The document's symbols as a flat list, each with the section it stands in, for a client that
// takes no tree.
QJsonArray flatSymbols(const QString& uri, const QJsonArray& sections)
{
    // Each section becomes an entry of its own without a container; its children name it as their
    // containerName. Only the range survives, with no selectionRange or detail.
    QJsonArray flat;
    for (const QJsonValue& value : sections) {
        const QJsonObject section = value.toObject();
        const QString container = section.value("name").toString();
        flat.append(QJsonObject{{"name", container}, {"kind", section.value("kind")},
            {"location", QJsonObject{{"uri", uri}, {"range", section.value("range")}}}});
        for (const QJsonValue& child : section.value("children").toArray()) {
            const QJsonObject symbol = child.toObject();
            flat.append(QJsonObject{{"name", symbol.value("name")}, {"kind", symbol.value("kind")},
                {"location", QJsonObject{{"uri", uri}, {"range", symbol.value("range")}}},
                {"containerName", container}});
        }
    }
    return flat;
}

}

namespace {

// How a notification of diagnosticsNotification begins: its list follows at once.
constexpr char DiagnosticsHead[] =
    R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)";
// What follows the list: the other parameters, whose first is the URI. No string inside the list
// holds it, since every quote inside a string is escaped.
constexpr char DiagnosticsTail[] = R"(],"uri":")";

}

QByteArray diagnosticsNotification(
    const QString& uri, const TextDocument& document, coglang::GameChoice game, quint64 generation)
{
    // The checker reads the text as the editor hands it over; its offsets lead back to the document's.
    const coglang::CheckedText checked(document.text());
    // One FixEdits serves every finding, so the document's usual line break is worked out at most
    // once.
    FixEdits fixEdits(document, checked);
    // Each diagnostic is written into the message as it is made: the JSON of all of them at once
    // would take many times the bytes they come to in a cog with many findings.
    QByteArray message = DiagnosticsHead;
    // Marks where the first diagnostic goes, so that a comma precedes each later one only.
    const int listStart = int(message.size());
    for (const coglang::Finding& finding : coglang::checkCog(checked.text(), game)) {
        QJsonObject diagnostic{
            {"range",
                rangeOf(document, checked.originalOffset(finding.offset),
                    checked.originalOffset(finding.offset + finding.length))},
            {"severity", severityNumber(finding.severity)},
            {"code", coglang::ruleName(finding.kind)},
            {"source", "mirlet"},
            {"message", finding.message},
        };
        // The fix travels in data with the generation; codeActions offers it only when the
        // generation still matches.
        if (finding.fix) {
            QJsonObject fix = fixEdits.edit(*finding.fix);
            fix.insert("title", finding.fix->title);
            diagnostic.insert("data", QJsonObject{{"fix", fix}, {"generation", double(generation)}});
        }
        if (message.size() > listStart)
            message += ',';
        message += QJsonDocument(diagnostic).toJson(QJsonDocument::Compact);
    }
    // QJsonObject keeps its keys sorted, so "uri" comes before "version", which is the order
    // DiagnosticsTail relies on.
    const QJsonObject params{{"uri", uri}, {"version", document.version()}};
    message += "],";
    // The compact JSON of params opens with '{', which is dropped; its closing '}' closes params
    // and the next '}' the whole message. With no findings the list comes to "[]".
    message += QJsonDocument(params).toJson(QJsonDocument::Compact).mid(1); // the rest of the parameters
    message += '}';
    // squeeze drops the spare capacity left by the appends.
    message.squeeze(); // kept until the typing pause is over
    return message;
}

QJsonValue hover(const TextDocument& document, int offset, coglang::Game game, const ClientCapabilities& client)
{
    // A number is found without the outline of the whole cog.
    const QJsonValue flags = flagsHover(document, offset, game, client);
    if (!flags.isNull())
        return flags;
    const QString& text = document.text();
    const CogOutline outline(text);
    const std::optional<NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    const bool markdown = client.markdownHover;
    QString value;
    const SymbolDeclaration* declaration = outline.declarationOf(name->lowerName);
    const coglang::MessageInfo* message = coglang::messageInfo(name->lowerName);
    // A declared symbol shows its declaration line unless the name follows call or goto, where a
    // label is meant; then the message, label and verb readings are tried in that order.
    const bool declaredAsSymbol = declaration && !declaration->isMessage;
    if (declaredAsSymbol && !name->afterCallOrGoto) {
        value = Texts::LspDeclaredAs + QLatin1Char('\n')
            + codeBlock(text.mid(declaration->line.start, declaration->line.length), markdown);
    } else if (message) {
        const QString title = markdown ? QStringLiteral("**%1**").arg(name->lowerName) : name->lowerName;
        value = Texts::lspMessage(
            title, QLatin1String(message->sentWhen), QLatin1String(message->sender), QLatin1String(message->source));
    } else if (name->inCode && outline.labelOf(name->lowerName)) {
        value = Texts::LspLabel;
    } else if (name->inCode && KnownVerbs::contains(name->lowerName, game)) {
        value = codeBlock(KnownVerbs::syntaxLine(name->lowerName), markdown);
        // Parameter and result types come only from a built-in engine verb; a verb known only to
        // KnownVerbs shows its syntax line alone.
        if (const coglang::VerbInfo* verb = coglang::EngineVerbs::builtIn().find(name->lowerName)) {
            value += QStringLiteral("\n\n")
                + Texts::lspVerbTypes(verb->parameterTypes.join(QStringLiteral(", ")), verb->resultType);
            // The origin is named only for a verb not from Jedi Knight.
            if (verb->origin != coglang::Origin::JediKnight)
                value += QLatin1Char(' ') + Texts::lspVerbOrigin(coglang::originDisplayName(verb->origin));
            if (!verb->notes.isEmpty())
                value += QStringLiteral("\n\n") + verb->notes;
        }
    } else {
        return QJsonValue::Null;
    }
    return hoverResult(value, markdown, rangeOf(document, name->span));
}

QJsonValue signatureHelp(const TextDocument& document, int offset, coglang::Game game)
{
    const std::optional<CallTip> tip = callTipAt(document.text(), offset, game);
    if (!tip)
        return QJsonValue::Null;
    // One signature, always active; the active parameter is the argument index the tip found.
    const QJsonObject signature{{"label", tip->syntax}, {"parameters", parameterLabels(tip->syntax)}};
    return QJsonObject{
        {"signatures", QJsonArray{signature}}, {"activeSignature", 0}, {"activeParameter", tip->argument}};
}

QJsonValue definition(const QString& uri, const TextDocument& document, int offset)
{
    const CogOutline outline(document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    const CodeLabel* label = outline.labelOf(name->lowerName);
    const SymbolDeclaration* declaration = outline.declarationOf(name->lowerName);
    // A label wins when the name follows call or goto, or when no symbol is declared by that name;
    // otherwise the declaration is the target.
    if (label && (name->afterCallOrGoto || !declaration))
        return location(uri, document, label->nameSpan);
    if (declaration)
        return location(uri, document, declaration->nameSpan);
    return QJsonValue::Null;
}

QJsonValue references(const QString& uri, const TextDocument& document, int offset, bool withDeclarations)
{
    const CogOutline outline(document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    QJsonArray locations;
    for (const TextSpan& span : outline.occurrences(name->lowerName, withDeclarations))
        locations.append(location(uri, document, span));
    return locations;
}

QJsonValue documentSymbols(const QString& uri, const TextDocument& document, const ClientCapabilities& client)
{
    const CogOutline outline(document.text());
    const auto symbol = [&document](const QString& name, const QString& detail, int kind, const TextSpan& range,
                            const TextSpan& selection) {
        QJsonObject object{{"name", name}, {"kind", kind}, {"range", rangeOf(document, range)},
            {"selectionRange", rangeOf(document, selection)}};
        if (!detail.isEmpty())
            object.insert("detail", detail);
        return object;
    };
    QJsonArray sections;
    const TextSpan symbolsSection = outline.symbolsSection();
    if (symbolsSection.start >= 0) {
        QJsonArray children;
        for (const SymbolDeclaration& declaration : outline.declarations()) {
            // A message becomes an Event, a symbol whose type is of the value class a Variable,
            // and any other symbol an Object; the type goes into detail.
            const int kind = declaration.isMessage                                              ? Event
                : coglang::symbolTypeClass(declaration.type) == coglang::SymbolTypeClass::Value ? Variable
                                                                                                : Object;
            children.append(symbol(declaration.name, declaration.type, kind, declaration.line, declaration.nameSpan));
        }
        QJsonObject section =
            symbol(QStringLiteral("symbols"), QString(), Namespace, symbolsSection, TextSpan{symbolsSection.start, 7});
        section.insert("children", children);
        sections.append(section);
    }
    const TextSpan codeSection = outline.codeSection();
    if (codeSection.start >= 0) {
        QJsonArray children;
        const auto& labels = outline.labels();
        for (int i = 0; i < labels.size(); ++i) {
            // A label's range runs from its name to the next label's name, and the last one's to
            // the end of the code section.
            const int end = i + 1 < labels.size() ? labels.at(i + 1).nameSpan.start : codeSection.end();
            const TextSpan range{labels.at(i).nameSpan.start, end - labels.at(i).nameSpan.start};
            children.append(symbol(labels.at(i).name, QString(), Function, range, labels.at(i).nameSpan));
        }
        QJsonObject section =
            symbol(QStringLiteral("code"), QString(), Namespace, codeSection, TextSpan{codeSection.start, 4});
        section.insert("children", children);
        sections.append(section);
    }
    return client.hierarchicalSymbols ? sections : flatSymbols(uri, sections);
}

QJsonValue prepareRename(const TextDocument& document, int offset)
{
    const CogOutline outline(document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    const SymbolDeclaration* declaration = outline.declarationOf(name->lowerName);
    // Refused here: a message's name, a name neither declared nor a label, and a place that is not
    // itself one of the name's occurrences.
    if (declaration && declaration->isMessage)
        throw ResponseError{RequestFailed, Texts::LspRenameMessage};
    if (!declaration && !outline.labelOf(name->lowerName))
        throw ResponseError{RequestFailed, Texts::LspRenameNeedsName};
    const QVector<TextSpan> occurrences = outline.occurrences(name->lowerName);
    if (std::none_of(occurrences.begin(), occurrences.end(),
            [&name](const TextSpan& span) { return span.start == name->span.start; }))
        throw ResponseError{RequestFailed, Texts::LspRenameVerbCall};
    // The placeholder is the name as spelled in the text, not its lower-case form.
    return QJsonObject{{"range", rangeOf(document, name->span)},
        {"placeholder", document.text().mid(name->span.start, name->span.length)}};
}

QJsonValue rename(const QString& uri, const TextDocument& document, int offset, const QString& newName)
{
    // Called only for its refusals; its result is dropped, and the text is outlined again below.
    prepareRename(document, offset);
    const CogOutline outline(document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    refuseUnsafeName(outline, name->lowerName, newName);
    QJsonArray edits;
    for (const TextSpan& span : outline.occurrences(name->lowerName))
        edits.append(QJsonObject{{"range", rangeOf(document, span)}, {"newText", newName}});
    // Always the "changes" form of WorkspaceEdit, whatever the client declared about
    // documentChanges.
    return QJsonObject{{"changes", QJsonObject{{uri, edits}}}};
}

QByteArray diagnosticsListOf(const QByteArray& notification)
{
    // sizeof counts the terminating NUL, so size minus 2 is the head's last character, the list's
    // '['.
    const qsizetype start = qsizetype(sizeof(DiagnosticsHead)) - 2; // the list's "["
    const qsizetype end = notification.lastIndexOf(DiagnosticsTail);
    if (!notification.startsWith(DiagnosticsHead) || end < start)
        return "[]";
    // end is the index of the list's ']', so the cut keeps both brackets: an empty list gives
    // "[]".
    return notification.mid(start, end - start + 1);
}

}
