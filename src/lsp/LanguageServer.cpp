/*
 * Receives JSON-RPC messages, queues them and handles one per event-loop turn on the server's
 * thread. Open documents live in a map keyed by URI. Each change stamps a document with a new
 * generation and starts a background check on a one-thread pool. That check's findings are pushed
 * once a pause is over, unless the client pulls them through the workspace. Requests about one cog
 * go through answerAbout: on this thread for small texts, or on a second one-thread pool with a
 * snapshot for texts above AnsweredAsideAbove. Cancels reach queued and aside requests, and texts
 * that grow too large or cannot be held are declined until reopened.
 */
#include "lsp/LanguageServer.h"

#include "check/CogChecker.h"
#include "check/TextPositions.h"
#include "core/Texts.h"
#include "lsp/CodeActions.h"
#include "lsp/CogFeatures.h"
#include "lsp/Completion.h"
#include "lsp/DocumentHighlights.h"
#include "lsp/InlayHints.h"
#include "lsp/ProtocolError.h"
#include "lsp/SelectionRanges.h"
#include "lsp/SemanticTokens.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <cstdlib>
#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lsp {

namespace {

// The id is null for replies to messages that could not be read far enough to find one.
QJsonObject errorResponse(const QJsonValue& id, int code, const QString& message)
{
    return QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"error", QJsonObject{{"code", code}, {"message", message}}}};
}

// The prefix keeps the string id "1" ("s1") apart from the number 1 ("n1"); 17 significant digits
// keep distinct doubles apart.
QString idKey(const QJsonValue& id)
{
    return id.isString() ? QLatin1Char('s') + id.toString()
                         : QLatin1Char('n') + QString::number(id.toDouble(), 'g', 17);
}

// The parameter readers throw ResponseError, which handle turns into an error reply for a request
// or a log message for a notification.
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

// The requests about one open cog.
const QStringList& documentRequests()
{
    static const QStringList methods{"textDocument/completion", "textDocument/hover", "textDocument/signatureHelp",
        "textDocument/definition", "textDocument/references", "textDocument/documentSymbol",
        "textDocument/prepareRename", "textDocument/rename", "textDocument/codeAction", "textDocument/inlayHint",
        "textDocument/semanticTokens/full", "textDocument/semanticTokens/range", "textDocument/foldingRange",
        "textDocument/documentHighlight", "textDocument/selectionRange"};
    return methods;
}

// What a request about a document is answered from: a snapshot, so that it may be answered on
// another thread.
struct AskedDocument {
    QString uri;
    const TextDocument& document;
    quint64 generation;
    coglang::GameChoice game;
    // The game the text is checked for when it is known already: finding it reads the whole cog.
    std::optional<coglang::Game> checkedGame;
    ClientCapabilities client;
    FoldingClient folding;
};

// Start and end offsets of params.range; throws InvalidParams when either position is missing or
// malformed.
std::pair<int, int> rangeParam(const TextDocument& document, const QJsonObject& params)
{
    const QJsonObject bounds = objectParam(params, "range");
    return std::pair{document.offsetAt(positionParam(objectParam(bounds, "start"))),
        document.offsetAt(positionParam(objectParam(bounds, "end")))};
}

// One offset per given position, in the client's order; any element that is not an object fails
// the whole request.
QJsonValue selectionRangesAsked(const TextDocument& document, const QJsonObject& params)
{
    const QJsonValue positions = params.value("positions");
    if (!positions.isArray())
        throw ResponseError{InvalidParams, Texts::lspBadParams(QStringLiteral("\"positions\" must be an array"))};
    QVector<int> offsets;
    for (const QJsonValue& position : positions.toArray()) {
        if (!position.isObject())
            throw ResponseError{
                InvalidParams, Texts::lspBadParams(QStringLiteral("\"positions\" must hold positions"))};
        offsets.append(document.offsetAt(positionParam(position.toObject())));
    }
    return selectionRanges(document, offsets);
}

// The game is worked out lazily and only for methods that use it. The last return is reached only
// by "textDocument/rename", since every other listed method has its own branch above.
QJsonValue answerAbout(const AskedDocument& asked, const QString& method, const QJsonObject& params)
{
    const TextDocument& document = asked.document;
    // Throws InvalidParams when "position" is absent; only methods that take a position call it.
    const auto offset = [&document, &params] {
        return document.offsetAt(positionParam(objectParam(params, "position")));
    };
    if (method == QLatin1String("textDocument/completion"))
        return completion(document, offset(), asked.game, asked.client);
    const auto game = [&asked, &document] {
        return asked.checkedGame ? *asked.checkedGame
                                 : coglang::checkedGame(coglang::CheckedText(document.text()).text(), asked.game);
    };
    if (method == QLatin1String("textDocument/inlayHint")) {
        const auto [from, to] = rangeParam(document, params);
        return inlayHints(document, game(), from, to);
    }
    if (method == QLatin1String("textDocument/semanticTokens/full"))
        return semanticTokens(document, game());
    if (method == QLatin1String("textDocument/semanticTokens/range")) {
        const auto [from, to] = rangeParam(document, params);
        return semanticTokens(document, game(), from, to);
    }
    if (method == QLatin1String("textDocument/foldingRange"))
        return foldingRanges(document, asked.folding);
    if (method == QLatin1String("textDocument/documentHighlight"))
        return documentHighlights(document, offset());
    if (method == QLatin1String("textDocument/selectionRange"))
        return selectionRangesAsked(document, params);
    if (method == QLatin1String("textDocument/hover"))
        return hover(document, offset(), game(), asked.client);
    if (method == QLatin1String("textDocument/signatureHelp"))
        return signatureHelp(document, offset(), game());
    if (method == QLatin1String("textDocument/codeAction"))
        return codeActions(
            asked.uri, document, asked.generation, objectParam(params, "context"), asked.game, asked.client);
    if (method == QLatin1String("textDocument/definition"))
        return definition(asked.uri, document, offset());
    if (method == QLatin1String("textDocument/references")) {
        // A missing context or includeDeclaration counts as true.
        const bool withDeclarations = params.value("context").toObject().value("includeDeclaration").toBool(true);
        return references(asked.uri, document, offset(), withDeclarations);
    }
    if (method == QLatin1String("textDocument/documentSymbol"))
        return documentSymbols(asked.uri, document, asked.client);
    if (method == QLatin1String("textDocument/prepareRename"))
        return prepareRename(document, offset());
    return rename(asked.uri, document, offset(), stringParam(params, "newName"));
}

// The allocator keeps what a check or an answer about a big cog freed for the thread's next one;
// that is many times the cog's size, given back here.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    // Gives free heap pages back to the system; on other C libraries the function does nothing.
    malloc_trim(0);
#endif
}

}

LanguageServer::LanguageServer(qint64 largestDocument, QObject* parent)
    : QObject(parent)
    , largestDocument_(largestDocument)
    , workspace_([this](const QString& uri) { return openText(uri); })
{
    // One thread each: checks run one after another in order, and so do aside answers, but a check
    // and an aside answer can run at the same time.
    checker_.setMaxThreadCount(1);
    answerers_.setMaxThreadCount(1);
    // Workspace messages go out through the same send signal as the server's own.
    connect(&workspace_, &Workspace::send, this, &LanguageServer::send);
}

LanguageServer::~LanguageServer()
{
    // The workers' tasks capture this, so they must finish before the members they use are
    // destroyed.
    checker_.waitForDone();
    answerers_.waitForDone();
}

void LanguageServer::receive(const QByteArray& json)
{
    QJsonParseError error;
    QJsonDocument document;
    // Parsing a very large message can run out of memory; that becomes an error reply rather than
    // an abort.
    try {
        document = QJsonDocument::fromJson(json, &error);
    } catch (const std::bad_alloc&) {
        // Errors are queued, not sent, so they go out in order with replies to the messages
        // received before them.
        enqueue(Incoming{{}, errorResponse(QJsonValue::Null, InternalError, Texts::LspNoMemory), false});
        return;
    }
    if (error.error != QJsonParseError::NoError) {
        enqueue(Incoming{{}, errorResponse(QJsonValue::Null, ParseError, Texts::LspNotJson), false});
        return;
    }
    if (!document.isObject()) {
        enqueue(Incoming{{}, errorResponse(QJsonValue::Null, InvalidRequest, Texts::LspNotObject), false});
        return;
    }
    const QJsonObject message = document.object();
    // A cancel is handled at once, not queued, so it can still reach requests waiting in the queue
    // or running aside.
    if (message.value("method").toString() == QLatin1String("$/cancelRequest")) {
        const QJsonValue id = message.value("params").toObject().value("id");
        if (workspace_.cancel(id))
            return;
        const QString key = idKey(id);
        // An aside answer still running: the cancelled reply goes out now, and answeredAside will
        // find the key gone and drop the worker's result.
        if (answeringAside_.remove(key)) {
            emit send(
                QJsonDocument(errorResponse(id, RequestCancelled, Texts::LspCancelled)).toJson(QJsonDocument::Compact));
            return;
        }
        // Queued requests with this id are marked; handle answers them as cancelled when it
        // reaches them. A request already answered is left alone.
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

// The user sees the message, and the client also gets a parse error reply with a null id.
void LanguageServer::receiveTooLargeFrame(qint64 length, qint64 limit)
{
    const QString message = Texts::lspMessageTooLarge(length, limit);
    notify(QStringLiteral("window/showMessage"), QJsonObject{{"type", 1}, {"message", message}});
    enqueue(Incoming{{}, errorResponse(QJsonValue::Null, ParseError, message), false});
}

void LanguageServer::receiveEndOfInput()
{
    // Queued like any message, so everything received before the end is handled first.
    enqueue(Incoming{{}, std::nullopt, true});
}

void LanguageServer::enqueue(Incoming incoming)
{
    queue_.append(std::move(incoming));
    // Only one processNext is pending at a time; a zero timeout runs it on the next event-loop
    // turn.
    if (!processingScheduled_) {
        processingScheduled_ = true;
        QTimer::singleShot(0, this, &LanguageServer::processNext);
    }
}

// One message per turn lets timers and workers' queued results run between messages. After exit,
// whatever is still queued is dropped.
void LanguageServer::processNext()
{
    processingScheduled_ = false;
    if (queue_.isEmpty() || exited_)
        return;
    const Incoming incoming = queue_.takeFirst();
    if (incoming.endOfInput) {
        exited_ = true;
        // Exit code 0 only when shutdown was requested first, as the protocol asks.
        emit exitRequested(shutdownRequested_ ? 0 : 1);
        return;
    }
    // A reply built at receipt, such as a parse error, is sent as it is.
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
    // A message carrying an id and a result or error is a response to one of the server's own
    // requests and is ignored; anything else without a method is rejected.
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
        // Exit is honoured at any time, even before initialize.
        if (name == QLatin1String("exit")) {
            exited_ = true;
            emit exitRequested(shutdownRequested_ ? 0 : 1);
            return;
        }
        // Other notifications are dropped before initialize and after shutdown.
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
        } catch (const std::bad_alloc&) {
            dropOnNoMemory(name, params);
        }
        return;
    }

    QJsonObject response{{"jsonrpc", "2.0"}, {"id", id}};
    const QString key = idKey(id);
    // Cancelled while it waited in the queue.
    if (cancelled_.remove(key)) {
        response = errorResponse(id, RequestCancelled, Texts::LspCancelled);
    } else if (!initialized_ && name != QLatin1String("initialize")) {
        response = errorResponse(id, ServerNotInitialized, Texts::LspNotInitialized);
    } else if (shutdownRequested_) {
        response = errorResponse(id, InvalidRequest, Texts::LspShuttingDown);
    } else if (answerAside(id, name, params)) {
        return;
    } else {
        try {
            if (pullDiagnostics(name, id, params))
                return; // answered now or when the findings are ready
            response.insert("result", answer(name, params));
        } catch (const ResponseError& error) {
            response = errorResponse(id, error.code, error.message);
        } catch (const std::bad_alloc&) {
            response = errorResponse(id, InternalError, Texts::LspNoMemory);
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
    if (!documentRequests().contains(method))
        throw ResponseError{MethodNotFound, Texts::lspUnknownMethod(method)};
    // Throws when the document is not open or was declined.
    const OpenDocument& open = documentOf(params);
    // The game is found once for a text, for the requests that need it.
    static const QStringList byGame{"textDocument/hover", "textDocument/signatureHelp", "textDocument/inlayHint",
        "textDocument/semanticTokens/full", "textDocument/semanticTokens/range"};
    const std::optional<coglang::Game> checkedGame =
        byGame.contains(method) ? std::optional(gameOf(open)) : std::nullopt;
    return answerAbout(
        AskedDocument{uriOf(params), open.document, open.generation, game_, checkedGame, client_, foldingClient_},
        method, params);
}

// Only listed methods about an open text longer than AnsweredAsideAbove are taken. Any other case,
// including a URI that is not open, is answered inline, where documentOf reports the error.
bool LanguageServer::answerAside(const QJsonValue& id, const QString& method, const QJsonObject& params)
{
    if (!documentRequests().contains(method))
        return false;
    const auto found = documents_.find(params.value("textDocument").toObject().value("uri").toString());
    if (found == documents_.end() || found->second.document.text().size() <= AnsweredAsideAbove)
        return false;
    const QString key = idKey(id);
    // Recorded so that a cancel and answeredAside can find the request.
    answeringAside_.insert(key);
    // The worker reads the text as it is now; a change meanwhile copies it once.
    const TextDocument document = found->second.document;
    const QString uri = found->first;
    const quint64 generation = found->second.generation;
    const coglang::GameChoice game = game_;
    // The cached game is used only if it was found for this very generation; otherwise the worker
    // finds it.
    const std::optional<coglang::Game> checkedGame =
        gameGeneration_ == generation ? std::optional(gameOfGeneration_) : std::nullopt;
    const ClientCapabilities client = client_;
    const FoldingClient folding = foldingClient_;
    // Everything but this is captured by value; the destructor's wait keeps this alive until the
    // task ends.
    answerers_.start([this, id, key, method, params, document, uri, generation, game, checkedGame, client, folding] {
        QJsonObject response{{"jsonrpc", "2.0"}, {"id", id}};
        try {
            response.insert("result",
                answerAbout(
                    AskedDocument{uri, document, generation, game, checkedGame, client, folding}, method, params));
        } catch (const ResponseError& error) {
            response = errorResponse(id, error.code, error.message);
        } catch (const std::bad_alloc&) {
            response = errorResponse(id, InternalError, Texts::LspNoMemory);
        }
        const QByteArray json = QJsonDocument(response).toJson(QJsonDocument::Compact);
        // The answer is sent from the server's thread, through a queued call.
        QMetaObject::invokeMethod(
            this, [this, key, json] { answeredAside(key, json); }, Qt::QueuedConnection);
    });
    return true;
}

void LanguageServer::answeredAside(const QString& key, const QByteArray& json)
{
    // The worker's allocations for a big cog are freed by now.
    releaseFreedMemory();
    // A request cancelled meanwhile has had its answer.
    if (answeringAside_.remove(key) && !exited_)
        emit send(json);
}

QJsonValue LanguageServer::initialize(const QJsonObject& params)
{
    // A second initialize is rejected; the first has already set the state below.
    if (initialized_)
        throw ResponseError{InvalidRequest, Texts::LspAlreadyInitialized};
    initialized_ = true;
    // The game setting is read before the workspace is initialised, so the workspace gets the
    // chosen game.
    applyGameSetting(params.value("initializationOptions"));
    client_ = ClientCapabilities::fromJson(params.value("capabilities").toObject());
    foldingClient_ = FoldingClient::fromCapabilities(params.value("capabilities").toObject());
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
        {"codeActionProvider", QJsonObject{{"codeActionKinds", QJsonArray{"quickfix", "source.fixAll"}}}},
    };
    addPresentationCapabilities(capabilities);
    workspace_.addCapabilities(capabilities);
    return QJsonObject{{"capabilities", capabilities},
        {"serverInfo", QJsonObject{{"name", "mirlet-lsp"}, {"version", MIRLET_VERSION}}}};
}

void LanguageServer::addPresentationCapabilities(QJsonObject& capabilities)
{
    capabilities.insert("inlayHintProvider", true);
    capabilities.insert(
        "semanticTokensProvider", QJsonObject{{"legend", semanticTokensLegend()}, {"range", true}, {"full", true}});
    capabilities.insert("foldingRangeProvider", true);
    capabilities.insert("documentHighlightProvider", true);
    capabilities.insert("selectionRangeProvider", true);
}

// Only one value is cached, so alternating requests between two documents recompute the game each
// time.
coglang::Game LanguageServer::gameOf(const OpenDocument& open)
{
    // Generations are never reused, across documents and game settings either.
    if (gameGeneration_ != open.generation) {
        gameOfGeneration_ = coglang::checkedGame(coglang::CheckedText(open.document.text()).text(), game_);
        gameGeneration_ = open.generation;
    }
    return gameOfGeneration_;
}

void LanguageServer::applyGameSetting(const QJsonValue& settings)
{
    // Accepts settings either directly or nested under "mirlet".
    QJsonObject object = settings.toObject();
    if (object.value("mirlet").isObject())
        object = object.value("mirlet").toObject();
    const QJsonValue game = object.value("game");
    // Without a string "game" the current choice stays.
    if (!game.isString())
        return;
    const std::optional<coglang::GameChoice> choice = coglang::gameChoiceFromWord(game.toString());
    if (!choice) {
        // An unknown word gets a warning (type 2) and leaves the choice unchanged.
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
    // Every open text gets a new generation and a fresh check, with no pause before its findings
    // are published.
    for (const auto& [uri, open] : documents_)
        textChanged(uri, 0);
}

QString LanguageServer::uriOf(const QJsonObject& params) const
{
    return stringParam(objectParam(params, "textDocument"), "uri");
}

// A declined URI fails with RequestFailed, distinct from InvalidParams for one that was never
// opened.
LanguageServer::OpenDocument& LanguageServer::documentOf(const QJsonObject& params)
{
    const QString uri = uriOf(params);
    const auto found = documents_.find(uri);
    if (found == documents_.end() && declined_.contains(uri))
        throw ResponseError{RequestFailed, Texts::lspDeclined(uri)};
    if (found == documents_.end())
        throw ResponseError{InvalidParams, Texts::lspNotOpen(uri)};
    return found->second;
}

void LanguageServer::didOpen(const QJsonObject& params)
{
    const QJsonObject item = objectParam(params, "textDocument");
    const QString uri = stringParam(item, "uri");
    const QString text = stringParam(item, "text");
    // Opening again gives a declined document a new chance.
    declined_.remove(uri);
    if (declineIfTooLarge(uri, text.size()))
        return;
    // Creates the entry if needed; opening a URI that is already open replaces its text.
    OpenDocument& open = documents_[uri];
    open.document.replaceAll(text, item.value("version").toInt());
    textChanged(uri, 0);
}

void LanguageServer::didChange(const QJsonObject& params)
{
    // The client goes on sending the changes of a document that was declined.
    if (declined_.contains(uriOf(params)))
        return;
    OpenDocument& open = documentOf(params);
    const QString uri = params.value("textDocument").toObject().value("uri").toString();
    const int version = params.value("textDocument").toObject().value("version").toInt();
    const QJsonArray changes = params.value("contentChanges").toArray();
    for (const QJsonValue& value : changes) {
        const QJsonObject change = value.toObject();
        const QString text = stringParam(change, "text");
        if (change.value("range").isObject()) {
            const QJsonObject range = change.value("range").toObject();
            const Position start = positionParam(objectParam(range, "start"));
            const Position end = positionParam(objectParam(range, "end"));
            // The size after the change is checked before applying it: a 100-character text with
            // 10 characters replaced by 30 becomes 120. abs covers an end given before the start.
            const qint64 removed = std::abs(open.document.offsetAt(end) - open.document.offsetAt(start));
            if (declineIfTooLarge(uri, open.document.text().size() - removed + text.size()))
                return;
            open.document.replace(start, end, text, version);
        } else {
            if (declineIfTooLarge(uri, text.size()))
                return;
            open.document.replaceAll(text, version);
        }
    }
    // While typing, findings wait DiagnosticsDelayMs after the last change; didOpen uses no pause.
    textChanged(uri, DiagnosticsDelayMs);
}

// Sizes are counted in QString characters. Once declined, didChange ignores the URI and didClose
// simply forgets it, until a didOpen removes it from declined_.
bool LanguageServer::declineIfTooLarge(const QString& uri, qint64 size)
{
    if (size <= largestDocument_)
        return false;
    declined_.insert(uri);
    workspace_.openClosed(uri);
    // Findings published for a text it had before it grew would stay in the editor's list.
    if (documents_.erase(uri) > 0)
        notify(QStringLiteral("textDocument/publishDiagnostics"),
            QJsonObject{{"uri", uri}, {"diagnostics", QJsonArray()}});
    notify(QStringLiteral("window/showMessage"),
        QJsonObject{{"type", 1}, {"message", Texts::lspDocumentTooLarge(uri, largestDocument_)}});
    return true;
}

// After a failed allocation during didOpen or didChange, the stored text may not match the
// client's. The document is therefore dropped and declined like one that grew too large. Other
// notifications only log the failure.
void LanguageServer::dropOnNoMemory(const QString& method, const QJsonObject& params)
{
    // A document whose text could not be taken whole is no longer the client's: it is let go.
    const QString uri = params.value("textDocument").toObject().value("uri").toString();
    const bool textLost =
        method == QLatin1String("textDocument/didOpen") || method == QLatin1String("textDocument/didChange");
    if (textLost) {
        documents_.erase(uri);
        declined_.insert(uri);
        workspace_.openClosed(uri);
        notify(
            QStringLiteral("window/showMessage"), QJsonObject{{"type", 1}, {"message", Texts::lspNoMemoryToHold(uri)}});
        return;
    }
    notify(QStringLiteral("window/logMessage"), QJsonObject{{"type", 1}, {"message", Texts::LspNoMemory}});
}

void LanguageServer::didClose(const QJsonObject& params)
{
    const QString uri = uriOf(params);
    // A declined document has no entry and no published findings to clear.
    if (declined_.remove(uri))
        return;
    // Throws for a URI that is not open, which is logged, before anything is erased.
    documentOf(params);
    documents_.erase(uri);
    // Empty findings clear what the editor still shows for the closed document.
    notify(QStringLiteral("textDocument/publishDiagnostics"), QJsonObject{{"uri", uri}, {"diagnostics", QJsonArray()}});
    workspace_.openClosed(uri);
}

void LanguageServer::textChanged(const QString& uri, int pauseMs)
{
    OpenDocument& open = documents_[uri];
    // Generations come from one counter that only grows, so 0 never marks a real text;
    // readyGeneration 0 means no findings are ready.
    open.generation = ++lastGeneration_;
    open.readyGeneration = 0;
    open.pauseOver = false;
    // One timer per document, created on first change; restarting it on each change postpones
    // publishing.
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
    // The worker shares the text until the next change, which copies it once; its own line index is
    // made there, off this thread.
    const QString text = open.document.text();
    const int version = open.document.version();
    const coglang::GameChoice game = game_;
    const quint64 generation = open.generation;
    checker_.start([this, uri, text, version, game, generation] {
        try {
            const QByteArray message = diagnosticsNotification(uri, TextDocument(text, version), game, generation);
            QMetaObject::invokeMethod(
                this, [this, uri, generation, message] { checkFinished(uri, generation, message); },
                Qt::QueuedConnection);
        } catch (const std::bad_alloc&) {
            // Running out of memory is reported back as a failed check instead of ending the
            // worker.
            QMetaObject::invokeMethod(
                this, [this, uri, generation] { checkFailed(uri, generation); }, Qt::QueuedConnection);
        }
    });
}

void LanguageServer::checkFailed(const QString& uri, quint64 generation)
{
    releaseFreedMemory();
    notify(QStringLiteral("window/logMessage"), QJsonObject{{"type", 1}, {"message", Texts::lspNoMemoryToCheck(uri)}});
    const auto found = documents_.find(uri);
    // The document may have been closed while the check ran.
    if (found == documents_.end())
        return;
    found->second.checkRunning = false;
    // A newer text may need less; an unchanged one would fail again, and a pull waiting for its
    // findings is answered without them rather than kept waiting.
    if (generation != found->second.generation)
        startCheck(uri);
    else
        workspace_.openClosed(uri);
}

void LanguageServer::checkFinished(const QString& uri, quint64 generation, const QByteArray& message)
{
    releaseFreedMemory();
    const auto found = documents_.find(uri);
    if (found == documents_.end())
        return;
    OpenDocument& open = found->second;
    open.checkRunning = false;
    // Findings for an older text are dropped and a check of the current text starts.
    if (generation != open.generation) {
        startCheck(uri);
        return;
    }
    open.readyGeneration = generation;
    open.readyMessage = message;
    // The workspace keeps the findings for pulls; publishing waits for the pause.
    workspace_.openTextChecked(uri, generation, message);
    publishIfDue(open);
}

void LanguageServer::pauseOver(const QString& uri)
{
    const auto found = documents_.find(uri);
    if (found == documents_.end())
        return;
    // Findings that are ready are published now; otherwise checkFinished publishes them when they
    // arrive.
    found->second.pauseOver = true;
    publishIfDue(found->second);
}

void LanguageServer::publishIfDue(OpenDocument& open)
{
    // Both the pause and the findings for the current generation must be in; whichever arrives
    // second publishes, and nothing goes out after shutdown.
    if (!open.pauseOver || open.readyGeneration != open.generation || shutdownRequested_)
        return;
    // Resetting both keeps the same findings from going out twice.
    open.readyGeneration = 0;
    open.pauseOver = false;
    // A client that pulls diagnostics gets them through the workspace instead of a pushed
    // notification.
    if (!workspace_.clientPulls())
        emit send(open.readyMessage);
    open.readyMessage.clear();
}

// Null when the URI is not open.
const TextDocument* LanguageServer::openText(const QString& uri) const
{
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : &found->second.document;
}

// Notifications other than these three are ignored without an answer.
void LanguageServer::handleWorkspaceNotification(const QString& method, const QJsonObject& params)
{
    if (method == QLatin1String("initialized"))
        workspace_.initialized();
    else if (method == QLatin1String("workspace/didChangeWorkspaceFolders"))
        workspace_.foldersChanged(params);
    else if (method == QLatin1String("workspace/didChangeWatchedFiles"))
        workspace_.watchedFilesChanged(params);
}

// Returns true when the workspace took the pull; it replies itself, then or later, so handle sends
// nothing.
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
