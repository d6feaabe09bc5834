#pragma once

#include "check/Game.h"
#include "lsp/TextDocument.h"
#include "lsp/Workspace.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <map>
#include <memory>
#include <optional>

class QTimer;

// The cog language server: takes the client's JSON-RPC messages one at a time, keeps the open cogs
// and answers with the checker's findings and the language's names. It knows nothing of framing or
// standard input; see MessageFraming and main.
namespace lsp {

class LanguageServer : public QObject {
    Q_OBJECT

public:
    // The pause after the last change before a cog is checked again.
    static constexpr int DiagnosticsDelayMs = 150;

    explicit LanguageServer(QObject* parent = nullptr);
    ~LanguageServer() override;

    // One message's bytes; messages are handled in order, each on its own turn of the event loop so
    // that a cancellation read meanwhile still reaches a request that waits.
    void receive(const QByteArray& json);
    // A frame whose header was unusable.
    void receiveBrokenFrame();
    // The client closed its end: the server ends after the messages it already has.
    void receiveEndOfInput();

signals:
    void send(const QByteArray& json);
    void exitRequested(int status);

private:
    struct Incoming {
        QJsonObject message;
        std::optional<QJsonObject> reply; // an answer prepared on receipt (a malformed message)
        bool endOfInput = false;
    };
    // A cog is checked on a worker thread as soon as it changes, the newest text only, so that its
    // findings are usually ready when the typing pause is over and are published then.
    struct OpenDocument {
        TextDocument document;
        std::unique_ptr<QTimer> pauseTimer;
        quint64 generation = 0; // of the text (and game) the findings must be for
        bool checkRunning = false;
        bool pauseOver = false;
        quint64 readyGeneration = 0; // 0: nothing ready to publish
        QByteArray readyMessage;     // the publishDiagnostics notification
    };

    void enqueue(Incoming incoming);
    void processNext();
    void handle(const QJsonObject& message);
    QJsonValue answer(const QString& method, const QJsonObject& params);
    void notify(const QString& method, const QJsonObject& params);

    QJsonValue initialize(const QJsonObject& params);
    void didOpen(const QJsonObject& params);
    void didChange(const QJsonObject& params);
    void didClose(const QJsonObject& params);
    void didChangeConfiguration(const QJsonObject& params);

    OpenDocument& documentOf(const QJsonObject& params);
    QString uriOf(const QJsonObject& params) const;
    int offsetOf(const OpenDocument& open, const QJsonObject& params) const;
    void applyGameSetting(const QJsonValue& settings);
    void textChanged(const QString& uri, int pauseMs);
    void startCheck(const QString& uri);
    void checkFinished(const QString& uri, quint64 generation, const QByteArray& message);
    void pauseOver(const QString& uri);
    void publishIfDue(OpenDocument& open);
    const TextDocument* openText(const QString& uri) const;
    void handleWorkspaceNotification(const QString& method, const QJsonObject& params);
    bool pullDiagnostics(const QString& method, const QJsonValue& id, const QJsonObject& params);

    QList<Incoming> queue_;
    bool processingScheduled_ = false;
    QSet<QString> cancelled_; // ids of waiting requests the client no longer wants
    std::map<QString, OpenDocument> documents_;
    coglang::GameChoice game_ = coglang::GameChoice::Detect;
    bool clientTakesDocumentChanges_ = false; // in a WorkspaceEdit, rather than changes
    bool initialized_ = false;
    bool shutdownRequested_ = false;
    bool exited_ = false;
    quint64 lastGeneration_ = 0;
    // One check at a time, off the thread that answers requests.
    QThreadPool checker_;
    // The cogs of the workspace folders, read on a thread of its own.
    Workspace workspace_;
};

}
