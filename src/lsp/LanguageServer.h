#pragma once

#include "check/Game.h"
#include "core/CogFile.h"
#include "lsp/ClientCapabilities.h"
#include "lsp/FoldingRanges.h"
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
    // Requests about documents longer than this are answered on a thread of their own, so that
    // requests about others are not kept waiting meanwhile.
    static constexpr qsizetype AnsweredAsideAbove = 1 << 20;

    // Documents larger than largestDocument characters (one for each byte of a cog) are declined.
    explicit LanguageServer(qint64 largestDocument = CogFile::MaxBytes, QObject* parent = nullptr);
    ~LanguageServer() override;

    // One message's bytes; messages are handled in order, each on its own turn of the event loop so
    // that a cancellation read meanwhile still reaches a request that waits.
    void receive(const QByteArray& json);
    // A frame whose header was unusable.
    void receiveBrokenFrame();
    // A frame longer than the server reads, dropped unread.
    void receiveTooLargeFrame(qint64 length, qint64 limit);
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
    // Starts answering a request about a big document aside; false for any other.
    bool answerAside(const QJsonValue& id, const QString& method, const QJsonObject& params);
    void answeredAside(const QString& key, const QByteArray& json);
    void notify(const QString& method, const QJsonObject& params);

    QJsonValue initialize(const QJsonObject& params);
    // Hints, colours, folds, highlights and selections of an open cog.
    static void addPresentationCapabilities(QJsonObject& capabilities);
    // The game the open cog's text is checked for, found once for each text.
    coglang::Game gameOf(const OpenDocument& open);
    void didOpen(const QJsonObject& params);
    void didChange(const QJsonObject& params);
    void didClose(const QJsonObject& params);
    void didChangeConfiguration(const QJsonObject& params);
    bool declineIfTooLarge(const QString& uri, qint64 size);
    void dropOnNoMemory(const QString& method, const QJsonObject& params);

    OpenDocument& documentOf(const QJsonObject& params);
    QString uriOf(const QJsonObject& params) const;
    void applyGameSetting(const QJsonValue& settings);
    void textChanged(const QString& uri, int pauseMs);
    void startCheck(const QString& uri);
    void checkFinished(const QString& uri, quint64 generation, const QByteArray& message);
    void checkFailed(const QString& uri, quint64 generation);
    void pauseOver(const QString& uri);
    void publishIfDue(OpenDocument& open);
    const TextDocument* openText(const QString& uri) const;
    void handleWorkspaceNotification(const QString& method, const QJsonObject& params);
    bool pullDiagnostics(const QString& method, const QJsonValue& id, const QJsonObject& params);

    QList<Incoming> queue_;
    bool processingScheduled_ = false;
    QSet<QString> cancelled_; // ids of waiting requests the client no longer wants
    std::map<QString, OpenDocument> documents_;
    const qint64 largestDocument_;
    QSet<QString> declined_; // documents the client has open that were too large to keep
    coglang::GameChoice game_ = coglang::GameChoice::Detect;
    ClientCapabilities client_;
    FoldingClient foldingClient_;
    // The game of the text of one generation, kept since finding it reads the whole cog and hints
    // and colours are asked for again and again while a text stays the same.
    quint64 gameGeneration_ = 0;
    coglang::Game gameOfGeneration_ = coglang::Game::JediKnight;
    bool initialized_ = false;
    bool shutdownRequested_ = false;
    bool exited_ = false;
    quint64 lastGeneration_ = 0;
    // One check at a time, off the thread that answers requests.
    QThreadPool checker_;
    // Answers about big documents, one at a time; the ids of those not sent yet.
    QThreadPool answerers_;
    QSet<QString> answeringAside_;
    // The cogs of the workspace folders, read on a thread of its own.
    Workspace workspace_;
};

}
