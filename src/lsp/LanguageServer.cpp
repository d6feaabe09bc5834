#include "lsp/LanguageServer.h"

#include "check/CogChecker.h"
#include "check/TextPositions.h"
#include "core/Texts.h"
#include "lsp/CogFeatures.h"
#include "lsp/ProtocolError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace lsp {

namespace {

QJsonObject errorResponse(const QJsonValue& id, int code, const QString& message)
{
    return QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"error", QJsonObject{{"code", code}, {"message", message}}}};
}

QString idKey(const QJsonValue& id)
{
    return id.isString() ? QLatin1Char('s') + id.toString()
                         : QLatin1Char('n') + QString::number(id.toDouble(), 'g', 17);
}

QJsonObject objectParam(const QJsonObject& params, const char* name)
{
    const QJsonValue value = params.value(QLatin1String(name));
    if (!value.isObject())
        throw ResponseError{
            InvalidParams, Texts::lspBadParams(QStringLiteral("\"%1\" must be an object").arg(QLatin1String(name)))};
    return value.toObject();
}

QString stringParam(const QJsonObject& params, const char* name)
{
    const QJsonValue value = params.value(QLatin1String(name));
    if (!value.isString())
        throw ResponseError{
            InvalidParams, Texts::lspBadParams(QStringLiteral("\"%1\" must be a string").arg(QLatin1String(name)))};
    return value.toString();
}

int intParam(const QJsonObject& params, const char* name)
{
    const QJsonValue value = params.value(QLatin1String(name));
    if (!value.isDouble())
        throw ResponseError{
            InvalidParams, Texts::lspBadParams(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(name)))};
    return value.toInt();
}

Position positionParam(const QJsonObject& position)
{
    return Position{intParam(position, "line"), intParam(position, "character")};
}

}

LanguageServer::LanguageServer(QObject* parent)
    : QObject(parent)
    , workspace_([this](const QString& uri) { return openText(uri); })
{
    checker_.setMaxThreadCount(1);
    connect(&workspace_, &Workspace::send, this, &LanguageServer::send);
}

LanguageServer::~LanguageServer()
{
    checker_.waitForDone();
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
        const QJsonValue id = message.value("params").toObject().value("id");
        if (workspace_.cancel(id))
            return;
        const QString key = idKey(id);
        for (const Incoming& waiting : std::as_const(queue_)) {
            if (waiting.message.contains("id") && idKey(waiting.message.value("id")) == key)
                cancelled_.insert(key);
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
    queue_.append(std::move(incoming));
    if (!processingScheduled_) {
        processingScheduled_ = true;
        QTimer::singleShot(0, this, &LanguageServer::processNext);
    }
}

void LanguageServer::processNext()
{
    processingScheduled_ = false;
    if (queue_.isEmpty() || exited_)
        return;
    const Incoming incoming = queue_.takeFirst();
    if (incoming.endOfInput) {
        exited_ = true;
        emit exitRequested(shutdownRequested_ ? 0 : 1);
        return;
    }
    if (incoming.reply)
        emit send(QJsonDocument(*incoming.reply).toJson(QJsonDocument::Compact));
    else
        handle(incoming.message);
    if (!queue_.isEmpty() && !exited_) {
        processingScheduled_ = true;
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
            emit send(QJsonDocument(
                errorResponse(id.isUndefined() ? QJsonValue::Null : id, InvalidRequest, Texts::LspNotObject))
                          .toJson(QJsonDocument::Compact));
        return;
    }
    const QString name = method.toString();
    const QJsonObject params = message.value("params").toObject();

    if (!isRequest) {
        if (name == QLatin1String("exit")) {
            exited_ = true;
            emit exitRequested(shutdownRequested_ ? 0 : 1);
            return;
        }
        if (!initialized_ || shutdownRequested_)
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
            else
                handleWorkspaceNotification(name, params);
        } catch (const ResponseError& error) {
            // A notification gets no answer; the editor's log is the place to see what went wrong.
            notify(QStringLiteral("window/logMessage"), QJsonObject{{"type", 1}, {"message", error.message}});
        }
        return;
    }

    QJsonObject response{{"jsonrpc", "2.0"}, {"id", id}};
    const QString key = idKey(id);
    if (cancelled_.remove(key)) {
        response = errorResponse(id, RequestCancelled, Texts::LspCancelled);
    } else if (!initialized_ && name != QLatin1String("initialize")) {
        response = errorResponse(id, ServerNotInitialized, Texts::LspNotInitialized);
    } else if (shutdownRequested_) {
        response = errorResponse(id, InvalidRequest, Texts::LspShuttingDown);
    } else {
        try {
            if (pullDiagnostics(name, id, params))
                return; // answered now or when the findings are ready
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
        shutdownRequested_ = true;
        workspace_.shutdown();
        return QJsonValue::Null;
    }
    if (method == QLatin1String("workspace/symbol"))
        return workspace_.symbols(params);
    // The requests about one open cog.
    static const QStringList documentRequests{"textDocument/completion", "textDocument/hover",
        "textDocument/signatureHelp", "textDocument/definition", "textDocument/references",
        "textDocument/documentSymbol", "textDocument/prepareRename", "textDocument/rename", "textDocument/codeAction"};
    if (!documentRequests.contains(method))
        throw ResponseError{MethodNotFound, Texts::lspUnknownMethod(method)};
    const OpenDocument& open = documentOf(params);
    const TextDocument& document = open.document;
    const auto offset = [this, &open, &params] { return offsetOf(open, params); };
    if (method == QLatin1String("textDocument/completion"))
        return completion(document, offset(), game_);
    const auto game = [this, &document] {
        return coglang::checkedGame(coglang::CheckedText(document.text()).text(), game_);
    };
    if (method == QLatin1String("textDocument/hover"))
        return hover(document, offset(), game());
    if (method == QLatin1String("textDocument/signatureHelp"))
        return signatureHelp(document, offset(), game());
    if (method == QLatin1String("textDocument/codeAction"))
        return codeActions(
            uriOf(params), document, open.generation, objectParam(params, "context"), clientTakesDocumentChanges_);
    if (method == QLatin1String("textDocument/definition"))
        return definition(uriOf(params), document, offset());
    if (method == QLatin1String("textDocument/references")) {
        const bool withDeclarations = params.value("context").toObject().value("includeDeclaration").toBool(true);
        return references(uriOf(params), document, offset(), withDeclarations);
    }
    if (method == QLatin1String("textDocument/documentSymbol"))
        return documentSymbols(document);
    if (method == QLatin1String("textDocument/prepareRename"))
        return prepareRename(document, offset());
    return rename(uriOf(params), document, offset(), stringParam(params, "newName"));
}

QJsonValue LanguageServer::initialize(const QJsonObject& params)
{
    if (initialized_)
        throw ResponseError{InvalidRequest, Texts::LspAlreadyInitialized};
    initialized_ = true;
    applyGameSetting(params.value("initializationOptions"));
    clientTakesDocumentChanges_ = params.value("capabilities")
                                      .toObject()
                                      .value("workspace")
                                      .toObject()
                                      .value("workspaceEdit")
                                      .toObject()
                                      .value("documentChanges")
                                      .toBool();
    workspace_.initialize(params, game_);
    QJsonObject capabilities{
        {"positionEncoding", "utf-16"},
        {"textDocumentSync", QJsonObject{{"openClose", true}, {"change", 2}}},
        {"completionProvider", QJsonObject{{"resolveProvider", false}}},
        {"hoverProvider", true},
        {"signatureHelpProvider", QJsonObject{{"triggerCharacters", QJsonArray{"(", ","}}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"documentSymbolProvider", true},
        {"renameProvider", QJsonObject{{"prepareProvider", true}}},
        {"codeActionProvider", QJsonObject{{"codeActionKinds", QJsonArray{"quickfix"}}}},
    };
    workspace_.addCapabilities(capabilities);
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
        notify(QStringLiteral("window/showMessage"),
            QJsonObject{{"type", 2}, {"message", Texts::lspBadGame(game.toString())}});
        return;
    }
    game_ = *choice;
}

void LanguageServer::didChangeConfiguration(const QJsonObject& params)
{
    const coglang::GameChoice before = game_;
    applyGameSetting(params.value("settings"));
    if (game_ == before)
        return;
    workspace_.gameChanged(game_);
    for (const auto& [uri, open] : documents_)
        textChanged(uri, 0);
}

QString LanguageServer::uriOf(const QJsonObject& params) const
{
    return stringParam(objectParam(params, "textDocument"), "uri");
}

LanguageServer::OpenDocument& LanguageServer::documentOf(const QJsonObject& params)
{
    const QString uri = uriOf(params);
    const auto found = documents_.find(uri);
    if (found == documents_.end())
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
    OpenDocument& open = documents_[uri];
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
            open.document.replace(
                positionParam(objectParam(range, "start")), positionParam(objectParam(range, "end")), text, version);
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
    documents_.erase(uri);
    notify(QStringLiteral("textDocument/publishDiagnostics"), QJsonObject{{"uri", uri}, {"diagnostics", QJsonArray()}});
    workspace_.openClosed(uri);
}

void LanguageServer::textChanged(const QString& uri, int pauseMs)
{
    OpenDocument& open = documents_[uri];
    open.generation = ++lastGeneration_;
    open.readyGeneration = 0;
    open.pauseOver = false;
    if (!open.pauseTimer) {
        open.pauseTimer = std::make_unique<QTimer>();
        open.pauseTimer->setSingleShot(true);
        connect(open.pauseTimer.get(), &QTimer::timeout, this, [this, uri] { pauseOver(uri); });
    }
    open.pauseTimer->start(pauseMs);
    workspace_.openTextChanged(uri, open.generation);
    // A check that is running goes on; its findings are for an older text and start the next one.
    if (!open.checkRunning)
        startCheck(uri);
}

void LanguageServer::startCheck(const QString& uri)
{
    OpenDocument& open = documents_[uri];
    open.checkRunning = true;
    const TextDocument document = open.document;
    const coglang::GameChoice game = game_;
    const quint64 generation = open.generation;
    checker_.start([this, uri, document, game, generation] {
        const QByteArray message = diagnosticsNotification(uri, document, game, generation);
        QMetaObject::invokeMethod(
            this, [this, uri, generation, message] { checkFinished(uri, generation, message); }, Qt::QueuedConnection);
    });
}

void LanguageServer::checkFinished(const QString& uri, quint64 generation, const QByteArray& message)
{
    const auto found = documents_.find(uri);
    if (found == documents_.end())
        return;
    OpenDocument& open = found->second;
    open.checkRunning = false;
    if (generation != open.generation) {
        startCheck(uri);
        return;
    }
    open.readyGeneration = generation;
    open.readyMessage = message;
    workspace_.openTextChecked(uri, generation, message);
    publishIfDue(open);
}

void LanguageServer::pauseOver(const QString& uri)
{
    const auto found = documents_.find(uri);
    if (found == documents_.end())
        return;
    found->second.pauseOver = true;
    publishIfDue(found->second);
}

void LanguageServer::publishIfDue(OpenDocument& open)
{
    if (!open.pauseOver || open.readyGeneration != open.generation || shutdownRequested_)
        return;
    open.readyGeneration = 0;
    open.pauseOver = false;
    if (!workspace_.clientPulls())
        emit send(open.readyMessage);
    open.readyMessage.clear();
}

const TextDocument* LanguageServer::openText(const QString& uri) const
{
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : &found->second.document;
}

void LanguageServer::handleWorkspaceNotification(const QString& method, const QJsonObject& params)
{
    if (method == QLatin1String("initialized"))
        workspace_.initialized();
    else if (method == QLatin1String("workspace/didChangeWorkspaceFolders"))
        workspace_.foldersChanged(params);
    else if (method == QLatin1String("workspace/didChangeWatchedFiles"))
        workspace_.watchedFilesChanged(params);
}

bool LanguageServer::pullDiagnostics(const QString& method, const QJsonValue& id, const QJsonObject& params)
{
    if (method == QLatin1String("textDocument/diagnostic"))
        workspace_.pullDocument(id, params);
    else if (method == QLatin1String("workspace/diagnostic"))
        workspace_.pullWorkspace(id, params);
    else
        return false;
    return true;
}

}
