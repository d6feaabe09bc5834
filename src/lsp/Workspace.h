#pragma once

#include "check/Game.h"
#include "lsp/TextDocument.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QVector>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

// The cogs of the client's workspace folders, open or not: their findings, pulled by the client
// or pushed to one that does not pull, and their labels and symbols for a search across them. The
// cogs on disk are read and checked on a thread of their own, at low priority, so that requests on
// open documents are answered meanwhile; a pull of the whole workspace is answered once every cog
// found is checked. Open documents are reported from their open text, as checked by the server.
namespace lsp {

class Workspace : public QObject {
    Q_OBJECT

public:
    // openText: the open document of a URI, or null.
    explicit Workspace(std::function<const TextDocument*(const QString& uri)> openText, QObject* parent = nullptr);
    ~Workspace() override;

    // The folders and what the client takes, from the initialize request.
    void initialize(const QJsonObject& params, coglang::GameChoice game);
    // The capabilities served, added to the server's.
    void addCapabilities(QJsonObject& capabilities) const;
    // The client is ready: the watch for cogs is registered and the folders are read.
    void initialized();
    void foldersChanged(const QJsonObject& params);
    void watchedFilesChanged(const QJsonObject& params);
    void gameChanged(coglang::GameChoice game);

    // The open documents, as the server checks them.
    void openTextChanged(const QString& uri, quint64 generation);
    void openTextChecked(const QString& uri, quint64 generation, const QByteArray& notification);
    void openClosed(const QString& uri);
    // A client that pulls findings is not sent them unasked as well: it would show them twice.
    bool clientPulls() const { return clientPulls_; }

    // textDocument/diagnostic and workspace/diagnostic: answered now or as soon as the findings
    // asked for are ready. A bad request is thrown as ResponseError.
    void pullDocument(const QJsonValue& id, const QJsonObject& params);
    void pullWorkspace(const QJsonValue& id, const QJsonObject& params);
    // Answers a request that waits with the error of a cancelled one; false when none waits.
    bool cancel(const QJsonValue& id);
    // Answers every waiting request with what is ready and reads no more.
    void shutdown();

    QJsonValue symbols(const QJsonObject& params) const;

    // The answer to a search for symbols with an empty query, or a very common one, is cut here.
    static constexpr int MaxSymbols = 1000;

signals:
    void send(const QByteArray& json);

public:
    struct NamedPlace {
        QString name;
        int kind = 0;
        Position start;
        Position end;
    };
    // What a look at a cog on disk found; read false when it could not be read as a cog.
    struct Examined {
        bool read = false;
        QByteArray diagnostics = "[]"; // a JSON array, compact
        QVector<NamedPlace> places;
    };

private:
    struct DiskCog {
        QString uri;
        QString resultId;
        // Kept as JSON text: a folder of cogs with many findings would take ten times the memory
        // as JSON values.
        QByteArray diagnostics = "[]";
        QVector<NamedPlace> places;
        bool pushed = false; // findings were published and not yet cleared
    };
    struct WaitingPull {
        QJsonValue id;
        QJsonObject params;
    };
    struct OpenCog {
        QString path; // of the file, empty for a URI that is no local file
        quint64 generation = 0;
        quint64 checkedGeneration = 0; // 0: no findings yet
        QByteArray diagnostics = "[]";
        QJsonValue version;
        QList<WaitingPull> waitingPulls;
    };

    void scan();
    void recheck(const QString& path);
    void listed(quint64 scanId, const QStringList& paths);
    void examined(quint64 scanId, const QString& path, const Examined& result);
    void jobDone();
    bool settled() const;
    void answerIfSettled();
    void setDiskCog(const QString& path, Examined result);
    void publish(const QString& path, DiskCog& cog);
    // result: JSON text.
    void answer(const QJsonValue& id, const QByteArray& result);
    void answerError(const QJsonValue& id, int code, const QString& message);
    void answerClosedPull(const WaitingPull& pull);
    void sendRequest(const QString& method, const QJsonObject& params);
    void answerWorkspacePulls();
    QByteArray workspaceReport(const QJsonObject& params) const;
    bool inFolders(const QString& path) const;
    const OpenCog* openCogOf(const QString& path) const;

    std::function<const TextDocument*(const QString&)> openText_;
    QStringList folders_; // local paths, cleaned
    coglang::GameChoice game_ = coglang::GameChoice::Detect;
    bool clientPulls_ = false;
    bool clientRefreshes_ = false;
    bool clientWatchesDynamically_ = false;
    bool ready_ = false;
    bool stopped_ = false;
    std::map<QString, DiskCog> diskCogs_; // by path
    std::map<QString, OpenCog> openCogs_; // by URI
    QList<WaitingPull> waitingWorkspacePulls_;
    QList<WaitingPull> waitingClosedPulls_; // of cogs not open, until the folders are read
    quint64 lastResultId_ = 0;
    int jobsRunning_ = 0;
    bool changedUnseen_ = false; // findings changed since the client last pulled them
    quint64 lastRequestId_ = 0;
    // A new scan makes the older one stop; shared with the threads that read.
    std::shared_ptr<std::atomic<quint64>> currentScan_ = std::make_shared<std::atomic<quint64>>(0);
    QThreadPool reader_;
};

}
