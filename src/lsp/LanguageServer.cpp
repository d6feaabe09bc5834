#include "lsp/LanguageServer.h"

#include "app/Texts.h"
#include "check/CogChecker.h"
#include "check/CogNames.h"
#include "check/EngineVerbs.h"
#include "edit/CallTip.h"
#include "edit/KnownVerbs.h"
#include "lsp/CogOutline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

namespace lsp {

namespace {

// JSON-RPC and protocol error codes.
enum ErrorCode {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    ServerNotInitialized = -32002,
    RequestFailed = -32803,
    RequestCancelled = -32800,
};

// Thrown by a handler to answer its request with an error.
struct ResponseError {
    int code;
    QString message;
};

enum SymbolKind { Namespace = 3, Function = 12, Variable = 13, Object = 19, Event = 24 };
enum CompletionKind { FunctionItem = 3, VariableItem = 6, KeywordItem = 14, EventItem = 23, TypeItem = 25 };

QJsonObject errorResponse(const QJsonValue& id, int code, const QString& message)
{
    return QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"error", QJsonObject{{"code", code}, {"message", message}}}};
}

QString idKey(const QJsonValue& id)
{
    return id.isString() ? QLatin1Char('s') + id.toString() : QLatin1Char('n') + QString::number(id.toDouble(), 'g', 17);
}

QJsonObject objectParam(const QJsonObject& params, const char* name)
{
    const QJsonValue value = params.value(QLatin1String(name));
    if (!value.isObject())
        throw ResponseError{InvalidParams, Texts::lspBadParams(QStringLiteral("\"%1\" must be an object").arg(QLatin1String(name)))};
    return value.toObject();
}

QString stringParam(const QJsonObject& params, const char* name)
{
    const QJsonValue value = params.value(QLatin1String(name));
    if (!value.isString())
        throw ResponseError{InvalidParams, Texts::lspBadParams(QStringLiteral("\"%1\" must be a string").arg(QLatin1String(name)))};
    return value.toString();
}

int intParam(const QJsonObject& params, const char* name)
{
    const QJsonValue value = params.value(QLatin1String(name));
    if (!value.isDouble())
        throw ResponseError{InvalidParams, Texts::lspBadParams(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(name)))};
    return value.toInt();
}

Position positionParam(const QJsonObject& position)
{
    return Position{intParam(position, "line"), intParam(position, "character")};
}

QJsonObject toJson(Position position)
{
    return QJsonObject{{"line", position.line}, {"character", position.character}};
}

QJsonObject rangeOf(const TextDocument& document, int start, int end)
{
    return QJsonObject{{"start", toJson(document.positionAt(start))}, {"end", toJson(document.positionAt(end))}};
}

QJsonObject rangeOf(const TextDocument& document, const TextSpan& span)
{
    return rangeOf(document, span.start, span.end());
}

QJsonObject location(const QString& uri, const TextDocument& document, const TextSpan& span)
{
    return QJsonObject{{"uri", uri}, {"range", rangeOf(document, span)}};
}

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

const QStringList& symbolTypeWords()
{
    static const QStringList words{"ai",    "cog",   "flex",     "float",    "int",    "keyframe", "material",
                                   "message", "model", "sector", "sound", "surface", "template", "thing", "vector"};
    return words;
}

}

LanguageServer::LanguageServer(QObject* parent) : QObject(parent)
{
    m_checker.setMaxThreadCount(1);
}

LanguageServer::~LanguageServer()
{
    m_checker.waitForDone();
}

void LanguageServer::receive(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        enqueue(Incoming{{}, errorResponse(QJsonValue::Null, ParseError, Texts::LspNotJson), false});
        return;
    }
    if (!document.isObject()) {
        enqueue(Incoming{{}, errorResponse(QJsonValue::Null, InvalidRequest, Texts::LspNotObject), false});
        return;
    }
    const QJsonObject message = document.object();
    if (message.value("method").toString() == QLatin1String("$/cancelRequest")) {
        const QString key = idKey(message.value("params").toObject().value("id"));
        for (const Incoming& waiting : std::as_const(m_queue)) {
            if (waiting.message.contains("id") && idKey(waiting.message.value("id")) == key)
                m_cancelled.insert(key);
        }
        return;
    }
    enqueue(Incoming{message, std::nullopt, false});
}

void LanguageServer::receiveBrokenFrame()
{
    enqueue(Incoming{{}, errorResponse(QJsonValue::Null, ParseError, Texts::LspBadLength), false});
}

void LanguageServer::receiveEndOfInput()
{
    enqueue(Incoming{{}, std::nullopt, true});
}

void LanguageServer::enqueue(Incoming incoming)
{
    m_queue.append(std::move(incoming));
    if (!m_processingScheduled) {
        m_processingScheduled = true;
        QTimer::singleShot(0, this, &LanguageServer::processNext);
    }
}

void LanguageServer::processNext()
{
    m_processingScheduled = false;
    if (m_queue.isEmpty() || m_exited)
        return;
    const Incoming incoming = m_queue.takeFirst();
    if (incoming.endOfInput) {
        m_exited = true;
        emit exitRequested(m_shutdownRequested ? 0 : 1);
        return;
    }
    if (incoming.reply)
        emit send(QJsonDocument(*incoming.reply).toJson(QJsonDocument::Compact));
    else
        handle(incoming.message);
    if (!m_queue.isEmpty() && !m_exited) {
        m_processingScheduled = true;
        QTimer::singleShot(0, this, &LanguageServer::processNext);
    }
}

void LanguageServer::notify(const QString& method, const QJsonObject& params)
{
    const QJsonObject message{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
    emit send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void LanguageServer::handle(const QJsonObject& message)
{
    const QJsonValue method = message.value("method");
    const bool isRequest = message.contains("id");
    const QJsonValue id = message.value("id");
    if (!method.isString()) {
        // A response to a request of ours, or nothing a client may send.
        if (!isRequest || !(message.contains("result") || message.contains("error")))
            emit send(QJsonDocument(errorResponse(id.isUndefined() ? QJsonValue::Null : id, InvalidRequest, Texts::LspNotObject))
                          .toJson(QJsonDocument::Compact));
        return;
    }
    const QString name = method.toString();
    const QJsonObject params = message.value("params").toObject();

    if (!isRequest) {
        if (name == QLatin1String("exit")) {
            m_exited = true;
            emit exitRequested(m_shutdownRequested ? 0 : 1);
            return;
        }
        if (!m_initialized || m_shutdownRequested)
            return;
        try {
            if (name == QLatin1String("textDocument/didOpen"))
                didOpen(params);
            else if (name == QLatin1String("textDocument/didChange"))
                didChange(params);
            else if (name == QLatin1String("textDocument/didClose"))
                didClose(params);
            else if (name == QLatin1String("workspace/didChangeConfiguration"))
                didChangeConfiguration(params);
        } catch (const ResponseError& error) {
            // A notification gets no answer; the editor's log is the place to see what went wrong.
            notify(QStringLiteral("window/logMessage"), QJsonObject{{"type", 1}, {"message", error.message}});
        }
        return;
    }

    QJsonObject response{{"jsonrpc", "2.0"}, {"id", id}};
    const QString key = idKey(id);
    if (m_cancelled.remove(key)) {
        response = errorResponse(id, RequestCancelled, Texts::LspCancelled);
    } else if (!m_initialized && name != QLatin1String("initialize")) {
        response = errorResponse(id, ServerNotInitialized, Texts::LspNotInitialized);
    } else if (m_shutdownRequested) {
        response = errorResponse(id, InvalidRequest, Texts::LspShuttingDown);
    } else {
        try {
            response.insert("result", answer(name, params));
        } catch (const ResponseError& error) {
            response = errorResponse(id, error.code, error.message);
        }
    }
    emit send(QJsonDocument(response).toJson(QJsonDocument::Compact));
}

QJsonValue LanguageServer::answer(const QString& method, const QJsonObject& params)
{
    if (method == QLatin1String("initialize"))
        return initialize(params);
    if (method == QLatin1String("shutdown")) {
        m_shutdownRequested = true;
        return QJsonValue::Null;
    }
    if (method == QLatin1String("textDocument/completion"))
        return completion(params);
    if (method == QLatin1String("textDocument/hover"))
        return hover(params);
    if (method == QLatin1String("textDocument/signatureHelp"))
        return signatureHelp(params);
    if (method == QLatin1String("textDocument/definition"))
        return definition(params);
    if (method == QLatin1String("textDocument/references"))
        return references(params);
    if (method == QLatin1String("textDocument/documentSymbol"))
        return documentSymbol(params);
    if (method == QLatin1String("textDocument/prepareRename"))
        return prepareRename(params);
    if (method == QLatin1String("textDocument/rename"))
        return rename(params);
    throw ResponseError{MethodNotFound, Texts::lspUnknownMethod(method)};
}

QJsonValue LanguageServer::initialize(const QJsonObject& params)
{
    if (m_initialized)
        throw ResponseError{InvalidRequest, Texts::LspAlreadyInitialized};
    m_initialized = true;
    applyGameSetting(params.value("initializationOptions"));
    const QJsonObject capabilities{
        {"positionEncoding", "utf-16"},
        {"textDocumentSync", QJsonObject{{"openClose", true}, {"change", 2}}},
        {"completionProvider", QJsonObject{{"resolveProvider", false}}},
        {"hoverProvider", true},
        {"signatureHelpProvider", QJsonObject{{"triggerCharacters", QJsonArray{"(", ","}}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"documentSymbolProvider", true},
        {"renameProvider", QJsonObject{{"prepareProvider", true}}},
    };
    return QJsonObject{{"capabilities", capabilities},
                       {"serverInfo", QJsonObject{{"name", "mirlet-lsp"}, {"version", MIRLET_VERSION}}}};
}

void LanguageServer::applyGameSetting(const QJsonValue& settings)
{
    QJsonObject object = settings.toObject();
    if (object.value("mirlet").isObject())
        object = object.value("mirlet").toObject();
    const QJsonValue game = object.value("game");
    if (!game.isString())
        return;
    const std::optional<coglang::GameChoice> choice = coglang::gameChoiceFromWord(game.toString());
    if (!choice) {
        notify(QStringLiteral("window/showMessage"), QJsonObject{{"type", 2}, {"message", Texts::lspBadGame(game.toString())}});
        return;
    }
    m_game = *choice;
}

void LanguageServer::didChangeConfiguration(const QJsonObject& params)
{
    const coglang::GameChoice before = m_game;
    applyGameSetting(params.value("settings"));
    if (m_game == before)
        return;
    for (const auto& [uri, open] : m_documents)
        textChanged(uri, 0);
}

LanguageServer::OpenDocument& LanguageServer::documentOf(const QJsonObject& params)
{
    const QString uri = stringParam(objectParam(params, "textDocument"), "uri");
    const auto found = m_documents.find(uri);
    if (found == m_documents.end())
        throw ResponseError{InvalidParams, Texts::lspNotOpen(uri)};
    return found->second;
}

int LanguageServer::offsetOf(const OpenDocument& open, const QJsonObject& params) const
{
    return open.document.offsetAt(positionParam(objectParam(params, "position")));
}

void LanguageServer::didOpen(const QJsonObject& params)
{
    const QJsonObject item = objectParam(params, "textDocument");
    const QString uri = stringParam(item, "uri");
    OpenDocument& open = m_documents[uri];
    open.document.replaceAll(stringParam(item, "text"), item.value("version").toInt());
    textChanged(uri, 0);
}

void LanguageServer::didChange(const QJsonObject& params)
{
    OpenDocument& open = documentOf(params);
    const QString uri = params.value("textDocument").toObject().value("uri").toString();
    const int version = params.value("textDocument").toObject().value("version").toInt();
    const QJsonArray changes = params.value("contentChanges").toArray();
    for (const QJsonValue& value : changes) {
        const QJsonObject change = value.toObject();
        const QString text = stringParam(change, "text");
        if (change.value("range").isObject()) {
            const QJsonObject range = change.value("range").toObject();
            open.document.replace(positionParam(objectParam(range, "start")), positionParam(objectParam(range, "end")), text,
                                  version);
        } else {
            open.document.replaceAll(text, version);
        }
    }
    textChanged(uri, DiagnosticsDelayMs);
}

void LanguageServer::didClose(const QJsonObject& params)
{
    documentOf(params);
    const QString uri = params.value("textDocument").toObject().value("uri").toString();
    m_documents.erase(uri);
    notify(QStringLiteral("textDocument/publishDiagnostics"), QJsonObject{{"uri", uri}, {"diagnostics", QJsonArray()}});
}

void LanguageServer::textChanged(const QString& uri, int pauseMs)
{
    OpenDocument& open = m_documents[uri];
    open.generation = ++m_lastGeneration;
    open.readyGeneration = 0;
    open.pauseOver = false;
    if (!open.pauseTimer) {
        open.pauseTimer = std::make_unique<QTimer>();
        open.pauseTimer->setSingleShot(true);
        connect(open.pauseTimer.get(), &QTimer::timeout, this, [this, uri] { pauseOver(uri); });
    }
    open.pauseTimer->start(pauseMs);
    // A check that is running goes on; its findings are for an older text and start the next one.
    if (!open.checkRunning)
        startCheck(uri);
}

void LanguageServer::startCheck(const QString& uri)
{
    OpenDocument& open = m_documents[uri];
    open.checkRunning = true;
    const TextDocument document = open.document;
    const coglang::GameChoice game = m_game;
    const quint64 generation = open.generation;
    m_checker.start([this, uri, document, game, generation] {
        QJsonArray diagnostics;
        for (const coglang::Finding& finding : coglang::checkCog(document.text(), game)) {
            diagnostics.append(QJsonObject{
                {"range", rangeOf(document, finding.offset, finding.offset + finding.length)},
                {"severity", severityNumber(finding.severity)},
                {"code", coglang::ruleName(finding.kind)},
                {"source", "mirlet"},
                {"message", finding.message},
            });
        }
        const QJsonObject notification{
            {"jsonrpc", "2.0"},
            {"method", "textDocument/publishDiagnostics"},
            {"params", QJsonObject{{"uri", uri}, {"version", document.version()}, {"diagnostics", diagnostics}}}};
        const QByteArray message = QJsonDocument(notification).toJson(QJsonDocument::Compact);
        QMetaObject::invokeMethod(this, [this, uri, generation, message] { checkFinished(uri, generation, message); },
                                  Qt::QueuedConnection);
    });
}

void LanguageServer::checkFinished(const QString& uri, quint64 generation, const QByteArray& message)
{
    const auto found = m_documents.find(uri);
    if (found == m_documents.end())
        return;
    OpenDocument& open = found->second;
    open.checkRunning = false;
    if (generation != open.generation) {
        startCheck(uri);
        return;
    }
    open.readyGeneration = generation;
    open.readyMessage = message;
    publishIfDue(open);
}

void LanguageServer::pauseOver(const QString& uri)
{
    const auto found = m_documents.find(uri);
    if (found == m_documents.end())
        return;
    found->second.pauseOver = true;
    publishIfDue(found->second);
}

void LanguageServer::publishIfDue(OpenDocument& open)
{
    if (!open.pauseOver || open.readyGeneration != open.generation || m_shutdownRequested)
        return;
    open.readyGeneration = 0;
    open.pauseOver = false;
    emit send(open.readyMessage);
    open.readyMessage.clear();
}

QJsonValue LanguageServer::completion(const QJsonObject& params)
{
    const OpenDocument& open = documentOf(params);
    const int offset = offsetOf(open, params);
    const CogOutline outline(open.document.text());
    QJsonArray items;
    if (outline.isInCode(offset)) {
        for (const QString& verb : KnownVerbs::displayNames())
            items.append(completionItem(verb, FunctionItem, KnownVerbs::syntaxLine(verb.toLower())));
        if (m_game != coglang::GameChoice::JediKnight) {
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
        const QList<coglang::Origin> games = m_game == coglang::GameChoice::JediKnight
            ? QList<coglang::Origin>{coglang::Origin::JediKnight}
            : QList<coglang::Origin>{coglang::Origin::JediKnight, coglang::Origin::MysteriesOfTheSith};
        for (coglang::Origin game : games) {
            for (const QString& message : coglang::messageNames(game))
                items.append(completionItem(message, EventItem, coglang::originDisplayName(game)));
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

QJsonValue LanguageServer::hover(const QJsonObject& params)
{
    const OpenDocument& open = documentOf(params);
    const QString& text = open.document.text();
    const CogOutline outline(text);
    const std::optional<NameAtCursor> name = outline.nameAt(offsetOf(open, params));
    if (!name)
        return QJsonValue::Null;
    QString markdown;
    const SymbolDeclaration* declaration = outline.declarationOf(name->lowerName);
    if (declaration && !name->afterCallOrGoto) {
        markdown = Texts::LspDeclaredAs + QStringLiteral("\n```cog\n") + text.mid(declaration->line.start, declaration->line.length)
            + QStringLiteral("\n```");
    } else if (name->inCode && outline.labelOf(name->lowerName)) {
        markdown = Texts::LspLabel;
    } else if (name->inCode && KnownVerbs::contains(name->lowerName)) {
        markdown = QStringLiteral("```cog\n") + KnownVerbs::syntaxLine(name->lowerName) + QStringLiteral("\n```");
        if (const coglang::VerbInfo* verb = coglang::EngineVerbs::builtIn().find(name->lowerName)) {
            markdown += QStringLiteral("\n\n") + Texts::lspVerbTypes(verb->parameterTypes.join(QStringLiteral(", ")), verb->resultType);
            if (verb->origin != coglang::Origin::JediKnight)
                markdown += QLatin1Char(' ') + Texts::lspVerbOrigin(coglang::originDisplayName(verb->origin));
            if (!verb->notes.isEmpty())
                markdown += QStringLiteral("\n\n") + verb->notes;
        }
    } else {
        return QJsonValue::Null;
    }
    return QJsonObject{{"contents", QJsonObject{{"kind", "markdown"}, {"value", markdown}}},
                       {"range", rangeOf(open.document, name->span)}};
}

QJsonValue LanguageServer::signatureHelp(const QJsonObject& params)
{
    const OpenDocument& open = documentOf(params);
    const std::optional<CallTip> tip = callTipAt(open.document.text(), offsetOf(open, params));
    if (!tip)
        return QJsonValue::Null;
    const QJsonObject signature{{"label", tip->syntax}, {"parameters", parameterLabels(tip->syntax)}};
    return QJsonObject{{"signatures", QJsonArray{signature}}, {"activeSignature", 0}, {"activeParameter", tip->argument}};
}

QJsonValue LanguageServer::definition(const QJsonObject& params)
{
    const OpenDocument& open = documentOf(params);
    const QString uri = params.value("textDocument").toObject().value("uri").toString();
    const CogOutline outline(open.document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offsetOf(open, params));
    if (!name)
        return QJsonValue::Null;
    const CodeLabel* label = outline.labelOf(name->lowerName);
    const SymbolDeclaration* declaration = outline.declarationOf(name->lowerName);
    if (label && (name->afterCallOrGoto || !declaration))
        return location(uri, open.document, label->nameSpan);
    if (declaration)
        return location(uri, open.document, declaration->nameSpan);
    return QJsonValue::Null;
}

QJsonValue LanguageServer::references(const QJsonObject& params)
{
    const OpenDocument& open = documentOf(params);
    const QString uri = params.value("textDocument").toObject().value("uri").toString();
    const CogOutline outline(open.document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offsetOf(open, params));
    if (!name)
        return QJsonValue::Null;
    const bool withDeclarations = params.value("context").toObject().value("includeDeclaration").toBool(true);
    QJsonArray locations;
    for (const TextSpan& span : outline.occurrences(name->lowerName, withDeclarations))
        locations.append(location(uri, open.document, span));
    return locations;
}

QJsonValue LanguageServer::documentSymbol(const QJsonObject& params)
{
    const OpenDocument& open = documentOf(params);
    const TextDocument& document = open.document;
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
            const int kind = declaration.isMessage ? Event
                : coglang::symbolTypeClass(declaration.type) == coglang::SymbolTypeClass::Value ? Variable
                                                                                                : Object;
            children.append(symbol(declaration.name, declaration.type, kind, declaration.line, declaration.nameSpan));
        }
        QJsonObject section = symbol(QStringLiteral("symbols"), QString(), Namespace, symbolsSection, TextSpan{symbolsSection.start, 7});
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
        QJsonObject section = symbol(QStringLiteral("code"), QString(), Namespace, codeSection, TextSpan{codeSection.start, 4});
        section.insert("children", children);
        sections.append(section);
    }
    return sections;
}

QJsonValue LanguageServer::prepareRename(const QJsonObject& params)
{
    const OpenDocument& open = documentOf(params);
    const CogOutline outline(open.document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offsetOf(open, params));
    if (!name)
        return QJsonValue::Null;
    const SymbolDeclaration* declaration = outline.declarationOf(name->lowerName);
    if (declaration && declaration->isMessage)
        throw ResponseError{RequestFailed, Texts::LspRenameMessage};
    if (!declaration && !outline.labelOf(name->lowerName))
        throw ResponseError{RequestFailed, Texts::LspRenameNeedsName};
    return QJsonObject{{"range", rangeOf(open.document, name->span)},
                       {"placeholder", open.document.text().mid(name->span.start, name->span.length)}};
}

QJsonValue LanguageServer::rename(const QJsonObject& params)
{
    const QString newName = stringParam(params, "newName");
    prepareRename(params);
    if (!isCogName(newName))
        throw ResponseError{InvalidParams, Texts::lspBadNewName(newName)};
    const OpenDocument& open = documentOf(params);
    const QString uri = params.value("textDocument").toObject().value("uri").toString();
    const CogOutline outline(open.document.text());
    const std::optional<NameAtCursor> name = outline.nameAt(offsetOf(open, params));
    if (!name)
        return QJsonValue::Null;
    QJsonArray edits;
    for (const TextSpan& span : outline.occurrences(name->lowerName))
        edits.append(QJsonObject{{"range", rangeOf(open.document, span)}, {"newText", newName}});
    return QJsonObject{{"changes", QJsonObject{{uri, edits}}}};
}

}
