/*
 * Keeps the findings and named places of the cogs found under the workspace folders, whether open
 * in the editor or only on disk. From them it answers diagnostic pulls, pushes findings to clients
 * that do not pull, and serves workspace symbol searches. Disk cogs are read on one low-priority
 * reader thread. Each task posts its results back through queued calls tagged with a scan id, and
 * they count only while the shared counter currentScan_ still holds that id. Open cogs report
 * through openTextChanged and openTextChecked by generation. Pulls that would get a partial answer
 * wait until answerIfSettled finds every job done and every open cog checked.
 */
#include "lsp/Workspace.h"

#include "check/CogNames.h"
#include "check/CogOutline.h"
#include "core/CogFile.h"
#include "core/CogFolderWalk.h"
#include "core/CogText.h"
#include "core/NativePath.h"
#include "core/Texts.h"
#include "lsp/CogFeatures.h"
#include "lsp/ProtocolError.h"
#include "lsp/ProtocolJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <new>

namespace lsp {

namespace {

// Values of the protocol's SymbolKind enumeration for the four kinds a cog's names are given.
enum SymbolKind { Function = 12, Variable = 13, Object = 19, Event = 24 };

// The path of a file:// URI, percent-encoding undone; empty for any other URI.
QString localPathOf(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isValid() || !url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    // cleanPath drops doubled separators and "." and ".." parts, so the same file gives the same
    // key in folders_, diskCogs_ and OpenCog::path whichever URI named it.
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString uriOfPath(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

bool isCogPath(const QString& path)
{
    return path.endsWith(QLatin1String(".cog"), Qt::CaseInsensitive);
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An object's JSON text with one more member whose value is JSON text already.
QByteArray withMember(QByteArray object, const char* name, const QByteArray& value)
{
    // Expects compact object text ending in '}'. "{}" gets no comma, and {"uri":"x"} with
    // "diagnostics" and [] becomes {"uri":"x","diagnostics":[]}, so large diagnostic lists are
    // spliced in without being parsed again.
    object.chop(1);
    if (!object.endsWith('{'))
        object += ',';
    return object + '"' + name + "\":" + value + '}';
}

// Declarations come first, then code labels, each with its name's span turned into protocol
// positions.
QVector<Workspace::NamedPlace> namedPlaces(const TextDocument& document)
{
    const coglang::CogOutline outline(document.text());
    QVector<Workspace::NamedPlace> places;
    places.reserve(outline.declarations().size() + outline.labels().size());
    for (const coglang::SymbolDeclaration& declaration : outline.declarations()) {
        // A message declaration is an Event, a symbol of a value type a Variable, and any other
        // symbol an Object.
        const int kind = declaration.isMessage                                              ? Event
            : coglang::symbolTypeClass(declaration.type) == coglang::SymbolTypeClass::Value ? Variable
                                                                                            : Object;
        places.append({declaration.name, kind, document.positionAt(declaration.nameSpan.start),
            document.positionAt(declaration.nameSpan.end())});
    }
    for (const coglang::CodeLabel& label : outline.labels())
        places.append({label.name, Function, document.positionAt(label.nameSpan.start),
            document.positionAt(label.nameSpan.end())});
    return places;
}

// A cog on disk read as the editor reads it (each byte one character, Windows-1252), checked as an
// open document is and indexed. Runs on the reading thread.
Workspace::Examined examine(const QByteArray& native, coglang::GameChoice game)
{
    // A cog too large to hold in memory comes back as an unread result instead of letting the
    // exception escape the reader's task.
    try {
        // A read that fails gives a default Examined with read false, which setDiskCog handles as
        // a cog that cannot be read.
        const CogFile::ReadResult read = CogFile::readNativeBytes(native, CogFile::AskAboveBytes);
        if (!read.ok())
            return {};
        const TextDocument document(decodeCog(read.bytes).text, 0);
        // Generation 0 is no open text's: a fix found on disk is never applied to an open document.
        Workspace::Examined result;
        // The notification is built just as for an open text and only its diagnostics array is
        // kept as JSON text, so disk and open cogs report in the same form.
        result.diagnostics = diagnosticsListOf(diagnosticsNotification(QString(), document, game, 0));
        result.places = namedPlaces(document);
        result.read = true;
        return result;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Stops a walk that a newer scan has made useless.
class WalkUntilStale : public CogFolderWalk::Listener {
public:
    // Holds a reference to the shared counter and the id of the scan it serves.
    WalkUntilStale(const std::atomic<quint64>& current, quint64 scan)
        : current_(current)
        , scan_(scan)
    {
    }
    // Any later scan, recheck aside, or shutdown or destruction moves the counter and so stops
    // this walk at its next check; found and passed take no action.
    bool stopped() const override { return current_.load() != scan_; }
    void found(int) override {}
    void passed(const QByteArray&, const QString&, CogFolderWalk::Problem) override {}

private:
    const std::atomic<quint64>& current_;
    quint64 scan_;
};

// How well a name answers a search: 0 starts with the query, 1 holds it, 2 holds its letters in
// order; -1 does not answer it. Letter case is ignored.
int matchQuality(const QString& name, const QString& query)
{
    // An empty query matches every name with quality 0.
    if (query.isEmpty() || name.startsWith(query, Qt::CaseInsensitive))
        return 0;
    if (name.contains(query, Qt::CaseInsensitive))
        return 1;
    // Query letters are matched greedily in order: query "dsd" in "doorsound" takes d, then the s
    // of "sound", then its final d, giving 2.
    int next = 0;
    for (const QChar c : name) {
        if (next < query.size() && c.toLower() == query.at(next).toLower())
            ++next;
    }
    return next == query.size() ? 2 : -1;
}

QString previousResultIdOf(const QJsonObject& params)
{
    return params.value("previousResultId").toString();
}

// A document's report; `more` holds the members a workspace report adds.
QByteArray documentReport(const QString& resultId, const QByteArray& diagnostics, const QString& previousResultId,
    QJsonObject more = QJsonObject())
{
    more.insert("resultId", resultId);
    // Only the very id the client sent back makes the report "unchanged", and then it carries no
    // items. An empty previous id never matches.
    if (!previousResultId.isEmpty() && previousResultId == resultId) {
        more.insert("kind", "unchanged");
        return compact(more);
    }
    more.insert("kind", "full");
    // The items array is spliced in as text, so a full report costs no parse of the diagnostics.
    return withMember(compact(more), "items", diagnostics);
}

QString openResultId(quint64 generation)
{
    // Open ids carry a prefix and disk ids are bare numbers, so a file moving between its open
    // text and its disk copy never looks unchanged to the client.
    return QStringLiteral("open-%1").arg(generation);
}

}

Workspace::Workspace(std::function<const TextDocument*(const QString& uri)> openText, QObject* parent)
    : QObject(parent)
    , openText_(std::move(openText))
{
    // A single thread runs scans and rechecks one at a time, in the order they were started.
    reader_.setMaxThreadCount(1);
    reader_.setThreadPriority(QThread::LowPriority);
}

Workspace::~Workspace()
{
    // Moving the scan id makes a running walk or examining loop stop at its next check, so
    // waitForDone does not sit through a whole scan.
    currentScan_->fetch_add(1);
    reader_.waitForDone();
}

void Workspace::initialize(const QJsonObject& params, coglang::GameChoice game)
{
    game_ = game;
    const auto addFolder = [this](const QString& path) {
        if (!path.isEmpty() && !folders_.contains(path))
            folders_.append(path);
    };
    // A workspaceFolders array, even an empty one, takes precedence; rootUri and then rootPath are
    // used only without it.
    if (params.value("workspaceFolders").isArray()) {
        for (const QJsonValue& folder : params.value("workspaceFolders").toArray())
            addFolder(localPathOf(folder.toObject().value("uri").toString()));
    } else if (params.value("rootUri").isString()) {
        addFolder(localPathOf(params.value("rootUri").toString()));
    } else if (params.value("rootPath").isString() && !params.value("rootPath").toString().isEmpty()) {
        addFolder(QDir::cleanPath(QFileInfo(params.value("rootPath").toString()).absoluteFilePath()));
    }
    const QJsonObject capabilities = params.value("capabilities").toObject();
    const QJsonObject workspace = capabilities.value("workspace").toObject();
    // clientPulls_ decides whether publish pushes anything at all; clientRefreshes_ whether
    // answerIfSettled may ask the client to pull again.
    clientPulls_ = capabilities.value("textDocument").toObject().value("diagnostic").isObject();
    clientRefreshes_ = workspace.value("diagnostics").toObject().value("refreshSupport").toBool();
    clientWatchesDynamically_ =
        workspace.value("didChangeWatchedFiles").toObject().value("dynamicRegistration").toBool();
}

void Workspace::addCapabilities(QJsonObject& capabilities) const
{
    capabilities.insert("diagnosticProvider",
        QJsonObject{{"identifier", "mirlet"}, {"interFileDependencies", false}, {"workspaceDiagnostics", true}});
    capabilities.insert("workspaceSymbolProvider", true);
    capabilities.insert("workspace",
        QJsonObject{{"workspaceFolders", QJsonObject{{"supported", true}, {"changeNotifications", true}}}});
}

void Workspace::initialized()
{
    // A repeated "initialized" is ignored, so the watcher is not registered twice and no second
    // scan starts.
    if (ready_)
        return;
    ready_ = true;
    if (clientWatchesDynamically_) {
        // Glob patterns tell letter case apart; a cog's extension may be written in any case.
        const QJsonObject watcher{{"globPattern", "**/*.[cC][oO][gG]"}};
        const QJsonObject registration{{"id", "mirlet-watched-cogs"}, {"method", "workspace/didChangeWatchedFiles"},
            {"registerOptions", QJsonObject{{"watchers", QJsonArray{watcher}}}}};
        // The id lets the registration be named later; the pattern catches any letter case of the
        // extension.
        sendRequest(
            QStringLiteral("client/registerCapability"), QJsonObject{{"registrations", QJsonArray{registration}}});
    }
    scan();
}

void Workspace::foldersChanged(const QJsonObject& params)
{
    const QJsonObject event = params.value("event").toObject();
    // Removals go first, so a folder both removed and added in one event stays. The next scan's
    // listed call drops findings for cogs no longer found.
    for (const QJsonValue& folder : event.value("removed").toArray())
        folders_.removeAll(localPathOf(folder.toObject().value("uri").toString()));
    for (const QJsonValue& folder : event.value("added").toArray()) {
        const QString path = localPathOf(folder.toObject().value("uri").toString());
        if (!path.isEmpty() && !folders_.contains(path))
            folders_.append(path);
    }
    // Before "initialized", folders are only recorded; the first scan covers them.
    if (ready_)
        scan();
}

void Workspace::watchedFilesChanged(const QJsonObject& params)
{
    if (!ready_ || stopped_)
        return;
    // A notification may name one file more than once, for instance created and then changed; each
    // path is rechecked once.
    QSet<QString> seen;
    for (const QJsonValue& value : params.value("changes").toArray()) {
        const QString path = localPathOf(value.toObject().value("uri").toString());
        // Before "initialized" nothing is rechecked here, as the first scan reads every cog
        // anyway; non-cog files and files outside the folders are skipped.
        if (path.isEmpty() || !isCogPath(path) || !inFolders(path) || seen.contains(path))
            continue;
        seen.insert(path);
        // A deleted cog is looked at too: it cannot be read, and its findings go.
        recheck(path);
    }
}

void Workspace::gameChanged(coglang::GameChoice game)
{
    // Findings depend on the game, so every cog is read again.
    game_ = game;
    if (ready_)
        scan();
}

bool Workspace::inFolders(const QString& path) const
{
    return std::any_of(folders_.cbegin(), folders_.cend(), [&path](const QString& folder) {
        // The separator is appended so that folder "/a/cogs" does not claim "/a/cogs2/x.cog"; the
        // comparison tells letter case apart.
        return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    });
}

void Workspace::scan()
{
    if (stopped_)
        return;
    // The new value is this scan's id; results of older scans and rechecks still queued are
    // dropped from now on.
    const quint64 scanId = currentScan_->fetch_add(1) + 1;
    // Each started task raises jobsRunning_ and its jobDone lowers it again; settled waits for
    // zero.
    ++jobsRunning_;
    // The task works from copies of the counter's pointer, the folders and the game, as this
    // thread may change the members while it runs.
    const std::shared_ptr<std::atomic<quint64>> current = currentScan_;
    const QStringList folders = folders_;
    const coglang::GameChoice game = game_;
    reader_.start([this, current, scanId, folders, game] {
        WalkUntilStale listener(*current, scanId);
        QList<QByteArray> natives;
        QSet<QByteArray> found;
        for (const QString& folder : folders) {
            // Nested or repeated folders list a cog more than once; the found set keeps the first
            // of each native path.
            CogFolderWalk walk(true, listener);
            walk.walk(NativePath::encode(folder));
            for (const CogFolderWalk::Cog& cog : walk.cogs()) {
                if (!found.contains(cog.native)) {
                    found.insert(cog.native);
                    natives.append(cog.native);
                }
            }
        }
        QStringList paths;
        for (const QByteArray& native : std::as_const(natives))
            paths.append(QFile::decodeName(native));
        // The full list is sent before any cog is examined, so cogs that are gone lose their
        // findings early. A stale scan sends none.
        if (!listener.stopped())
            QMetaObject::invokeMethod(
                this, [this, scanId, paths] { listed(scanId, paths); }, Qt::QueuedConnection);
        // Each cog's result is posted as soon as it is read, so findings arrive one cog at a time
        // rather than after the whole scan.
        for (int i = 0; i < natives.size() && !listener.stopped(); ++i) {
            const Examined result = examine(natives.at(i), game);
            const QString path = paths.at(i);
            QMetaObject::invokeMethod(
                this, [this, scanId, path, result] { examined(scanId, path, result); }, Qt::QueuedConnection);
        }
        // jobDone is posted even by a stale task, so the count always returns to zero. Queued
        // calls reach this object in order, so it lands after every result of the task.
        QMetaObject::invokeMethod(this, &Workspace::jobDone, Qt::QueuedConnection);
    });
}

void Workspace::recheck(const QString& path)
{
    if (stopped_)
        return;
    ++jobsRunning_;
    // The id is not moved. The result counts unless a newer scan started meanwhile, and that scan
    // reads this path again.
    const quint64 scanId = currentScan_->load();
    const coglang::GameChoice game = game_;
    reader_.start([this, scanId, path, game] {
        // A deleted file fails to read and gives an unread result, which clears its findings.
        const Examined result = examine(NativePath::encode(path), game);
        QMetaObject::invokeMethod(
            this, [this, scanId, path, result] { examined(scanId, path, result); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &Workspace::jobDone, Qt::QueuedConnection);
    });
}

void Workspace::listed(quint64 scanId, const QStringList& paths)
{
    if (scanId != currentScan_->load())
        return;
    // Known cogs that this scan did not find get an unread result; their entries stay in
    // diskCogs_.
    const QSet<QString> present(paths.cbegin(), paths.cend());
    QStringList gone;
    for (const auto& [path, cog] : diskCogs_) {
        if (!present.contains(path))
            gone.append(path);
    }
    for (const QString& path : std::as_const(gone))
        setDiskCog(path, Examined());
}

void Workspace::examined(quint64 scanId, const QString& path, const Examined& result)
{
    // A newer scan looks at every cog again with what made it start (another game, other folders).
    if (scanId != currentScan_->load())
        return;
    // Results of the current scan and of rechecks begun under it land here.
    setDiskCog(path, result);
}

void Workspace::setDiskCog(const QString& path, Examined result)
{
    // A cog that cannot be read (any more) has no findings; one never read is not reported at all.
    if (!result.read && diskCogs_.find(path) == diskCogs_.end())
        return;
    // Entries are created only by a successful read, as the check just above returns early for
    // unread results of unknown paths.
    DiskCog& cog = diskCogs_[path];
    if (cog.uri.isEmpty())
        cog.uri = uriOfPath(path);
    // A new result id is made only when the findings' text changes, so a client sending back the
    // old id hears "unchanged". The changedUnseen_ flag lets answerIfSettled ask for a refresh.
    if (cog.resultId.isEmpty() || cog.diagnostics != result.diagnostics) {
        cog.resultId = QString::number(++lastResultId_);
        changedUnseen_ = true;
    }
    cog.diagnostics = std::move(result.diagnostics);
    cog.places = std::move(result.places);
    publish(path, cog);
}

void Workspace::publish(const QString& path, DiskCog& cog)
{
    // An open cog's findings are those of its open text, published by the server.
    if (clientPulls_ || stopped_ || openCogOf(path))
        return;
    // The comparison is on the JSON text itself.
    const bool findings = cog.diagnostics != "[]";
    // pushed records whether the client holds findings from this file. So an empty list is sent
    // once to clear them, and never for a cog that never had any.
    if (!findings && !cog.pushed)
        return;
    cog.pushed = findings;
    const QByteArray params = withMember(compact(QJsonObject{{"uri", cog.uri}}), "diagnostics", cog.diagnostics);
    emit send(withMember(
        compact(QJsonObject{{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}}), "params", params));
}

void Workspace::jobDone()
{
    // Called on this thread once a reader task's results have all been applied.
    --jobsRunning_;
    answerIfSettled();
}

bool Workspace::settled() const
{
    // A checkedGeneration of 0 stands for an open cog not yet checked, and until every open cog
    // has been checked the workspace's findings are incomplete.
    return ready_ && jobsRunning_ == 0 && std::all_of(openCogs_.cbegin(), openCogs_.cend(), [](const auto& open) {
        return open.second.checkedGeneration != 0;
    });
}

void Workspace::answerIfSettled()
{
    if (stopped_ || !settled())
        return;
    // Answering waiting pulls replaces a refresh, as their reports carry the changes. With nothing
    // waiting, a pulling client that accepts refreshes is asked to pull again; changedUnseen_
    // stays set only when neither happens.
    if (!waitingWorkspacePulls_.isEmpty() || !waitingClosedPulls_.isEmpty())
        answerWorkspacePulls();
    else if (changedUnseen_ && clientPulls_ && clientRefreshes_)
        sendRequest(QStringLiteral("workspace/diagnostic/refresh"), QJsonObject());
    else
        return;
    changedUnseen_ = false;
}

void Workspace::answerWorkspacePulls()
{
    // Exchanging the lists out first means pulls added while these are answered wait in fresh
    // lists instead of being lost or answered twice.
    const QList<WaitingPull> closed = std::exchange(waitingClosedPulls_, {});
    for (const WaitingPull& pull : closed)
        answerClosedPull(pull);
    // Workspace pulls are answered after closed-document ones, from the same settled state.
    const QList<WaitingPull> waiting = std::exchange(waitingWorkspacePulls_, {});
    for (const WaitingPull& pull : waiting)
        answer(pull.id, workspaceReport(pull.params));
}

void Workspace::answer(const QJsonValue& id, const QByteArray& result)
{
    // The result is already JSON text and is spliced in as the member's value.
    emit send(withMember(compact(QJsonObject{{"jsonrpc", "2.0"}, {"id", id}}), "result", result));
}

void Workspace::answerError(const QJsonValue& id, int code, const QString& message)
{
    const QJsonObject response{
        {"jsonrpc", "2.0"}, {"id", id}, {"error", QJsonObject{{"code", code}, {"message", message}}}};
    emit send(QJsonDocument(response).toJson(QJsonDocument::Compact));
}

void Workspace::sendRequest(const QString& method, const QJsonObject& params)
{
    // Each request gets a fresh id with the server's prefix.
    const QJsonObject request{{"jsonrpc", "2.0"}, {"id", QStringLiteral("mirlet-%1").arg(++lastRequestId_)},
        {"method", method}, {"params", params}};
    emit send(QJsonDocument(request).toJson(QJsonDocument::Compact));
}

const Workspace::OpenCog* Workspace::openCogOf(const QString& path) const
{
    // Open cogs are keyed by URI, so finding one by path takes a linear search.
    for (const auto& [uri, open] : openCogs_) {
        if (open.path == path)
            return &open;
    }
    return nullptr;
}

void Workspace::openTextChanged(const QString& uri, quint64 generation)
{
    // The first call for a URI creates its entry; later calls only move the generation, which
    // makes the checks of older generations stale.
    const auto [found, opened] = openCogs_.try_emplace(uri);
    OpenCog& open = found->second;
    open.generation = generation;
    if (!opened)
        return;
    // A URI that is not a local file gives an empty path, which matches no disk cog and is never
    // rechecked on close.
    open.path = localPathOf(uri);
    // The open text's findings take the place of those published from the file.
    const auto disk = diskCogs_.find(open.path);
    if (disk != diskCogs_.end())
        disk->second.pushed = false;
}

void Workspace::openTextChecked(const QString& uri, quint64 generation, const QByteArray& notification)
{
    const auto found = openCogs_.find(uri);
    // A check of any generation but the latest change is dropped, so checkedGeneration only ever
    // takes the latest generation.
    if (found == openCogs_.end() || found->second.generation != generation)
        return;
    OpenCog& open = found->second;
    open.checkedGeneration = generation;
    // Cut out, not read: the findings of a big cog come to many times its size as JSON values.
    open.diagnostics = diagnosticsListOf(notification);
    const TextDocument* text = openText_(uri);
    // The version is null when the editor no longer holds the text; workspaceReport passes only
    // numbers on.
    open.version = text ? QJsonValue(text->version()) : QJsonValue();
    // Pulls held back until this generation was checked are answered now, with its findings.
    const QList<WaitingPull> waiting = std::exchange(open.waitingPulls, {});
    for (const WaitingPull& pull : waiting)
        answer(pull.id, documentReport(openResultId(generation), open.diagnostics, previousResultIdOf(pull.params)));
    answerIfSettled();
}

void Workspace::openClosed(const QString& uri)
{
    const auto found = openCogs_.find(uri);
    if (found == openCogs_.end())
        return;
    // A closed document has no findings of its own; its file's are reported in the workspace's.
    for (const WaitingPull& pull : std::as_const(found->second.waitingPulls))
        answer(pull.id, documentReport(QString(), "[]", QString()));
    // The path is copied because erasing the entry destroys the member.
    const QString path = found->second.path;
    openCogs_.erase(found);
    // The server cleared the open text's findings; the file's, perhaps saved meanwhile, come back.
    if (!path.isEmpty() && isCogPath(path) && ready_ && inFolders(path)) {
        const auto disk = diskCogs_.find(path);
        if (disk != diskCogs_.end())
            disk->second.pushed = false;
        // The file is read again, as it may have been saved while open; the result is published
        // once it arrives.
        recheck(path);
    }
    answerIfSettled();
}

void Workspace::pullDocument(const QJsonValue& id, const QJsonObject& params)
{
    const QJsonValue uriValue = params.value("textDocument").toObject().value("uri");
    // A missing or non-string uri is refused with InvalidParams.
    if (!uriValue.isString())
        throw ResponseError{InvalidParams, Texts::lspBadParams(QStringLiteral("\"textDocument\" must name a uri"))};
    const QString uri = uriValue.toString();
    const auto open = openCogs_.find(uri);
    if (open != openCogs_.end()) {
        // The answer comes at once only when the latest change has been checked; otherwise it
        // waits for openTextChecked of that generation.
        if (open->second.checkedGeneration == open->second.generation)
            answer(id,
                documentReport(
                    openResultId(open->second.generation), open->second.diagnostics, previousResultIdOf(params)));
        else
            open->second.waitingPulls.append({id, params});
        return;
    }
    const QString path = localPathOf(uri);
    // A closed URI outside the workspace folders has no findings to give and is refused as not
    // open.
    if (path.isEmpty() || !inFolders(path))
        throw ResponseError{InvalidParams, Texts::lspNotOpen(uri)};
    // A cog of the workspace may not have been read yet.
    if (!settled() && !stopped_)
        waitingClosedPulls_.append({id, params});
    else
        answerClosedPull({id, params});
}

void Workspace::answerClosedPull(const WaitingPull& pull)
{
    const QString uri = pull.params.value("textDocument").toObject().value("uri").toString();
    // A closed cog that was never read successfully has no entry and is answered with an error.
    const auto disk = diskCogs_.find(localPathOf(uri));
    if (disk == diskCogs_.end())
        answerError(pull.id, InvalidParams, Texts::lspNotOpen(uri));
    else
        answer(
            pull.id, documentReport(disk->second.resultId, disk->second.diagnostics, previousResultIdOf(pull.params)));
}

void Workspace::pullWorkspace(const QJsonValue& id, const QJsonObject& params)
{
    // Before the first look at the folders, while cogs are read or before an open cog's first check,
    // the answer would be partial: it waits instead, so that a client that does not hear of
    // refreshes still gets all. An open cog checked before is reported as then, so that typing
    // cannot hold the answer back.
    if (!settled() && !stopped_) {
        waitingWorkspacePulls_.append({id, params});
        return;
    }
    // This answer carries every change, so no refresh is owed for them.
    changedUnseen_ = false;
    answer(id, workspaceReport(params));
}

QByteArray Workspace::workspaceReport(const QJsonObject& params) const
{
    QHash<QString, QString> previous;
    // The client's last result id for each URI decides, per document, between "full" and
    // "unchanged".
    for (const QJsonValue& value : params.value("previousResultIds").toArray()) {
        const QJsonObject entry = value.toObject();
        previous.insert(entry.value("uri").toString(), entry.value("value").toString());
    }
    QByteArray items;
    const auto add = [&items, &previous](const QString& uri, const QJsonValue& version, const QString& resultId,
                         const QByteArray& diagnostics) {
        if (!items.isEmpty())
            items += ',';
        // Each item is a document report with its uri and version added; a version that is not a
        // number becomes null.
        items += documentReport(resultId, diagnostics, previous.value(uri),
            QJsonObject{{"uri", uri}, {"version", version.isDouble() ? version : QJsonValue(QJsonValue::Null)}});
    };
    // Open cogs are listed once checked, with the findings of their last checked generation.
    for (const auto& [uri, open] : openCogs_) {
        if (open.checkedGeneration != 0)
            add(uri, open.version, openResultId(open.checkedGeneration), open.diagnostics);
    }
    // A disk cog open in the editor is skipped, so each file is reported once, from its open text.
    for (const auto& [path, cog] : diskCogs_) {
        if (!openCogOf(path))
            add(cog.uri, QJsonValue::Null, cog.resultId, cog.diagnostics);
    }
    // The items are spliced in as text, as documentReport returns JSON text.
    return "{\"items\":[" + items + "]}";
}

bool Workspace::cancel(const QJsonValue& id)
{
    // Only the first waiting pull with that id is removed and answered as cancelled; false means
    // the id is not waiting here.
    const auto cancelIn = [this, &id](QList<WaitingPull>& waiting) {
        for (int i = 0; i < waiting.size(); ++i) {
            if (waiting.at(i).id == id) {
                waiting.removeAt(i);
                answerError(id, RequestCancelled, Texts::LspCancelled);
                return true;
            }
        }
        return false;
    };
    // Workspace pulls are searched first, then closed-document pulls, then each open cog's.
    if (cancelIn(waitingWorkspacePulls_) || cancelIn(waitingClosedPulls_))
        return true;
    for (auto& [uri, open] : openCogs_) {
        if (cancelIn(open.waitingPulls))
            return true;
    }
    return false;
}

void Workspace::shutdown()
{
    if (stopped_)
        return;
    // Everything still waiting is answered from what is known at this moment rather than left
    // without a reply.
    answerWorkspacePulls();
    // Open cogs' waiting pulls get the findings of their last checked generation, as full reports.
    for (auto& [uri, open] : openCogs_) {
        const QList<WaitingPull> waiting = std::exchange(open.waitingPulls, {});
        for (const WaitingPull& pull : waiting)
            answer(pull.id, documentReport(openResultId(open.checkedGeneration), open.diagnostics, QString()));
    }
    // From here scans, rechecks and publishing do nothing, and new pulls are answered at once
    // rather than held.
    stopped_ = true;
    // A running reader task stops at its next check, and its remaining results are dropped.
    currentScan_->fetch_add(1);
}

QJsonValue Workspace::symbols(const QJsonObject& params) const
{
    // Surrounding spaces are trimmed; an empty query matches every name.
    const QString query = params.value("query").toString().trimmed();
    struct Found {
        int quality;
        const NamedPlace* place;
        const QString* uri;
        QString container;
    };
    std::vector<Found> found;
    // The open cogs' places are made for this answer; they live as long as it is made.
    std::vector<std::pair<QString, QVector<NamedPlace>>> openPlaces;
    openPlaces.reserve(openCogs_.size());
    for (const auto& [uri, open] : openCogs_) {
        // Open cogs are searched in their current text, parsed again for this answer. An open cog
        // whose text the editor no longer holds is left out, and its disk places too.
        if (const TextDocument* document = openText_(uri))
            openPlaces.emplace_back(uri, namedPlaces(*document));
    }
    const auto search = [&found, &query](
                            const QString& uri, const QString& container, const QVector<NamedPlace>& places) {
        for (const NamedPlace& place : places) {
            const int quality = matchQuality(place.name, query);
            if (quality >= 0)
                found.push_back({quality, &place, &uri, container});
        }
    };
    // The container shown is the file name taken from the URI.
    for (const auto& [uri, places] : openPlaces)
        search(uri, QUrl(uri).fileName(), places);
    for (const auto& [path, cog] : diskCogs_) {
        if (!openCogOf(path))
            search(cog.uri, QFileInfo(path).fileName(), cog.places);
    }
    // Better quality first, then names in case-insensitive order, then URIs, so equal names are
    // listed in a fixed order.
    const auto better = [](const Found& a, const Found& b) {
        if (a.quality != b.quality)
            return a.quality < b.quality;
        const int names = a.place->name.compare(b.place->name, Qt::CaseInsensitive);
        return names != 0 ? names < 0 : *a.uri < *b.uri;
    };
    // At most MaxSymbols are returned; partial_sort orders only the kept ones, the best of all
    // matches.
    const size_t kept = std::min(found.size(), size_t(MaxSymbols));
    std::partial_sort(found.begin(), found.begin() + kept, found.end(), better);
    QJsonArray symbols;
    for (size_t i = 0; i < kept; ++i) {
        const Found& symbol = found.at(i);
        // The pointers in found point into openPlaces and diskCogs_, which nothing changes before
        // this loop ends.
        symbols.append(QJsonObject{{"name", symbol.place->name}, {"kind", symbol.place->kind},
            {"location",
                QJsonObject{{"uri", *symbol.uri},
                    {"range",
                        QJsonObject{{"start", toJson(symbol.place->start)}, {"end", toJson(symbol.place->end)}}}}},
            {"containerName", symbol.container}});
    }
    // Only the kept symbols are in the answer, and nothing marks how many matches were dropped.
    return symbols;
}

}
