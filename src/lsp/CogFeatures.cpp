#include "lsp/CogFeatures.h"

#include "check/CogChecker.h"
#include "check/CogNames.h"
#include "check/CogOutline.h"
#include "check/EngineVerbs.h"
#include "check/TextPositions.h"
#include "core/CallTip.h"
#include "core/CogText.h"
#include "core/KnownVerbs.h"
#include "core/Texts.h"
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

enum SymbolKind { Namespace = 3, Function = 12, Variable = 13, Object = 19, Event = 24 };
enum CompletionKind { FunctionItem = 3, VariableItem = 6, KeywordItem = 14, EventItem = 23, TypeItem = 25 };

int severityNumber(coglang::Severity severity)
{
    switch (severity) {
    case coglang::Severity::Error: return 1;
    case coglang::Severity::Warning: return 2;
    case coglang::Severity::Note: return 3;
    }
    return 2;
}

QJsonObject completionItem(const QString& label, int kind, const QString& detail)
{
    QJsonObject item{{"label", label}, {"kind", kind}};
    if (!detail.isEmpty())
        item.insert("detail", detail);
    return item;
}

bool isCogName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch() && !coglang::keyword(name);
}

// The parameters of a syntax line such as "SetThingLight(thing, light, time);" as offsets in it.
QJsonArray parameterLabels(const QString& syntax)
{
    QJsonArray labels;
    const int open = int(syntax.indexOf(QLatin1Char('(')));
    const int close = open < 0 ? -1 : int(syntax.indexOf(QLatin1Char(')'), open));
    if (close <= open + 1)
        return labels;
    int start = open + 1;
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

// The line break new lines of the document take, as the editor chooses it.
QString usualLineBreakOf(const QString& text)
{
    switch (usualLineBreak(text.toUtf8())) {
    case LineBreak::CrLf: return QStringLiteral("\r\n");
    case LineBreak::Lf: return QStringLiteral("\n");
    case LineBreak::Cr: return QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

const QStringList& symbolTypeWords()
{
    static const QStringList words{"ai", "cog", "flex", "float", "int", "keyframe", "material", "message", "model",
        "sector", "sound", "surface", "template", "thing", "vector"};
    return words;
}

}

QByteArray diagnosticsNotification(
    const QString& uri, const TextDocument& document, coglang::GameChoice game, quint64 generation)
{
    // The checker reads the text as the editor hands it over; its offsets lead back to the document's.
    const coglang::CheckedText checked(document.text());
    std::optional<QString> newLine; // found only for a fix that makes a line
    const auto rangeInDocument = [&](int offset, int length) {
        return rangeOf(document, checked.originalOffset(offset), checked.originalOffset(offset + length));
    };
    // Each diagnostic is written into the message as it is made: the JSON of all of them at once
    // would take many times the bytes they come to in a cog with many findings.
    QByteArray message = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)";
    const int listStart = int(message.size());
    for (const coglang::Finding& finding : coglang::checkCog(checked.text(), game)) {
        QJsonObject diagnostic{
            {"range", rangeInDocument(finding.offset, finding.length)},
            {"severity", severityNumber(finding.severity)},
            {"code", coglang::ruleName(finding.kind)},
            {"source", "mirlet"},
            {"message", finding.message},
        };
        if (finding.fix) {
            QString newText = finding.fix->replacement;
            if (newText.contains(QLatin1Char('\n'))) {
                if (!newLine)
                    newLine = usualLineBreakOf(document.text());
                newText.replace(QLatin1Char('\n'), *newLine);
            }
            const QJsonObject fix{{"range", rangeInDocument(finding.fix->offset, finding.fix->length)},
                {"newText", newText}, {"title", finding.fix->title}};
            diagnostic.insert("data", QJsonObject{{"fix", fix}, {"generation", double(generation)}});
        }
        if (message.size() > listStart)
            message += ',';
        message += QJsonDocument(diagnostic).toJson(QJsonDocument::Compact);
    }
    const QJsonObject params{{"uri", uri}, {"version", document.version()}};
    message += "],";
    message += QJsonDocument(params).toJson(QJsonDocument::Compact).mid(1); // the rest of the parameters
    message += '}';
    message.squeeze(); // kept until the typing pause is over
    return message;
}

QJsonValue codeActions(const QString& uri, const TextDocument& document, quint64 generation, const QJsonObject& context,
    bool documentChanges)
{
    QJsonArray actions;
    if (context.value("only").isArray()) {
        const QJsonArray only = context.value("only").toArray();
        const bool quickFixes = std::any_of(only.begin(), only.end(), [](const QJsonValue& kind) {
            return kind.toString().isEmpty() || kind.toString() == QLatin1String("quickfix");
        });
        if (!quickFixes)
            return actions;
    }
    for (const QJsonValue& value : context.value("diagnostics").toArray()) {
        const QJsonObject diagnostic = value.toObject();
        const QJsonObject data = diagnostic.value("data").toObject();
        const QJsonObject fix = data.value("fix").toObject();
        // A fix published for another text than the one now open would land at the wrong place.
        if (!fix.value("range").isObject() || !fix.value("newText").isString()
            || data.value("generation").toDouble(-1) != double(generation))
            continue;
        const QJsonArray edits{QJsonObject{{"range", fix.value("range")}, {"newText", fix.value("newText")}}};
        QJsonObject edit;
        if (documentChanges) {
            const QJsonObject identifier{{"uri", uri}, {"version", document.version()}};
            edit.insert("documentChanges", QJsonArray{QJsonObject{{"textDocument", identifier}, {"edits", edits}}});
        } else {
            edit.insert("changes", QJsonObject{{uri, edits}});
        }
        actions.append(QJsonObject{{"title", fix.value("title").toString()}, {"kind", "quickfix"},
            {"diagnostics", QJsonArray{diagnostic}}, {"isPreferred", true}, {"edit", edit}});
    }
    return actions;
}

QJsonValue completion(const TextDocument& document, int offset, coglang::GameChoice game)
{
    const CogOutline outline(document.text());
    QJsonArray items;
    if (outline.isInCode(offset)) {
        for (const QString& verb : KnownVerbs::displayNames())
            items.append(completionItem(verb, FunctionItem, KnownVerbs::syntaxLine(verb.toLower())));
        if (game != coglang::GameChoice::JediKnight) {
            const auto& verbs = coglang::EngineVerbs::builtIn().all();
            for (auto it = verbs.cbegin(); it != verbs.cend(); ++it) {
                if (it->origin == coglang::Origin::MysteriesOfTheSith)
                    items.append(completionItem(it->name, FunctionItem, KnownVerbs::syntaxLine(it->name)));
            }
        }
        for (const SymbolDeclaration& symbol : outline.declarations()) {
            if (!symbol.isMessage)
                items.append(completionItem(symbol.name, VariableItem, symbol.type));
        }
        for (const char* word : {"if", "else", "while", "do", "for", "call", "return", "stop", "end"})
            items.append(completionItem(QLatin1String(word), KeywordItem, QString()));
    } else if (outline.symbolsSection().start >= 0 && offset > outline.symbolsSection().start) {
        const QList<coglang::Origin> games = game == coglang::GameChoice::JediKnight
            ? QList<coglang::Origin>{coglang::Origin::JediKnight}
            : QList<coglang::Origin>{coglang::Origin::JediKnight, coglang::Origin::MysteriesOfTheSith};
        for (coglang::Origin origin : games) {
            for (const QString& message : coglang::messageNames(origin))
                items.append(completionItem(message, EventItem, coglang::originDisplayName(origin)));
        }
        for (const QString& type : symbolTypeWords())
            items.append(completionItem(type, TypeItem, QString()));
        for (const char* word : {"local", "linkid", "nolink", "mask", "desc", "end"})
            items.append(completionItem(QLatin1String(word), KeywordItem, QString()));
    } else {
        for (const char* word : {"symbols", "flags"})
            items.append(completionItem(QLatin1String(word), KeywordItem, QString()));
    }
    return QJsonObject{{"isIncomplete", false}, {"items", items}};
}

QJsonValue hover(const TextDocument& document, int offset, coglang::Game game)
{
    const QString& text = document.text();
    const CogOutline outline(text);
    const std::optional<NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    QString markdown;
    const SymbolDeclaration* declaration = outline.declarationOf(name->lowerName);
    if (declaration && !name->afterCallOrGoto) {
        markdown = Texts::LspDeclaredAs + QStringLiteral("\n```cog\n")
            + text.mid(declaration->line.start, declaration->line.length) + QStringLiteral("\n```");
    } else if (name->inCode && outline.labelOf(name->lowerName)) {
        markdown = Texts::LspLabel;
    } else if (name->inCode && KnownVerbs::contains(name->lowerName, game)) {
        markdown = QStringLiteral("```cog\n") + KnownVerbs::syntaxLine(name->lowerName) + QStringLiteral("\n```");
        if (const coglang::VerbInfo* verb = coglang::EngineVerbs::builtIn().find(name->lowerName)) {
            markdown += QStringLiteral("\n\n")
                + Texts::lspVerbTypes(verb->parameterTypes.join(QStringLiteral(", ")), verb->resultType);
            if (verb->origin != coglang::Origin::JediKnight)
                markdown += QLatin1Char(' ') + Texts::lspVerbOrigin(coglang::originDisplayName(verb->origin));
            if (!verb->notes.isEmpty())
                markdown += QStringLiteral("\n\n") + verb->notes;
        }
    } else {
        return QJsonValue::Null;
    }
    return QJsonObject{
        {"contents", QJsonObject{{"kind", "markdown"}, {"value", markdown}}}, {"range", rangeOf(document, name->span)}};
}

QJsonValue signatureHelp(const TextDocument& document, int offset, coglang::Game game)
{
    const std::optional<CallTip> tip = callTipAt(document.text(), offset, game);
    if (!tip)
        return QJsonValue::Null;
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

QJsonValue documentSymbols(const TextDocument& document)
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
            const int end = i + 1 < labels.size() ? labels.at(i + 1).nameSpan.start : codeSection.end();
            const TextSpan range{labels.at(i).nameSpan.start, end - labels.at(i).nameSpan.start};
            children.append(symbol(labels.at(i).name, QString(), Function, range, labels.at(i).nameSpan));
        }
        QJsonObject section =
            symbol(QStringLiteral("code"), QString(), Namespace, codeSection, TextSpan{codeSection.start, 4});
        section.insert("children", children);
        sections.append(section);
    }
    return sections;
}

QJsonValue prepareRename(const TextDocument& document, int offset)
{
    const CogOutline outline(document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    const SymbolDeclaration* declaration = outline.declarationOf(name->lowerName);
    if (declaration && declaration->isMessage)
        throw ResponseError{RequestFailed, Texts::LspRenameMessage};
    if (!declaration && !outline.labelOf(name->lowerName))
        throw ResponseError{RequestFailed, Texts::LspRenameNeedsName};
    return QJsonObject{{"range", rangeOf(document, name->span)},
        {"placeholder", document.text().mid(name->span.start, name->span.length)}};
}

QJsonValue rename(const QString& uri, const TextDocument& document, int offset, const QString& newName)
{
    prepareRename(document, offset);
    if (!isCogName(newName))
        throw ResponseError{InvalidParams, Texts::lspBadNewName(newName)};
    const CogOutline outline(document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offset);
    if (!name)
        return QJsonValue::Null;
    QJsonArray edits;
    for (const TextSpan& span : outline.occurrences(name->lowerName))
        edits.append(QJsonObject{{"range", rangeOf(document, span)}, {"newText", newName}});
    return QJsonObject{{"changes", QJsonObject{{uri, edits}}}};
}

}
