/*
 * Drives the language server through Client across a level folder built on disk, checking
 * workspace-wide diagnostics, workspace symbols and how folder changes are followed. Each test
 * builds a fresh Level in a temporary directory, starts a Client and calls initialize() before any
 * workspace request. The folder is passed in workspaceFolders or added later by notification.
 * Pulled reports are keyed by URI with reportsOf(), and their resultIds go back through
 * previousIds() so that a later pull can answer "unchanged". Published diagnostics are either read
 * in order with pushedFor() or looked for among the unread messages with anyPublished().
 */
#include "LspClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Line 5 (0-based) calls a verb that does not exist.
const QByteArray Warned =
    "symbols\r\nmessage startup\r\nend\r\ncode\r\nstartup:\r\n  Frobnicate(1);\r\n  return;\r\nend\r\n";
const QByteArray Clean = "symbols\nthing door\nmessage startup\nend\ncode\nstartup:\n  call open_door;\n  return;\n"
                         "open_door:\n  SetThingLight(door, 0.5, 0);\n  return;\nend\n";
const QString OpenText =
    QStringLiteral("symbols\nmessage startup\nend\ncode\nstartup:\n  call only_in_open_text;\n  return;\n"
                   "only_in_open_text:\n  return;\nend\n");

QString uriOf(const QString& path)
{
    // FullyEncoded percent-encodes the space and the '#', so "with space #1.cog" appears as
    // "with%20space%20%231.cog", which pullsEveryCogOfTheFolder checks.
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written. Truncate drops any earlier content,
    // so rewriting clean.cog in rechecksCogsChangedOnDisk leaves none of its old text behind.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A level's cog folder: findings in two cogs (one in a subfolder, its extension in capitals), a
// clean one, one whose name needs percent-encoding, and what is no cog to read: a text file, a
// link to nothing, a FIFO (reading it would block), a folder named like a cog and a link loop.
class Level {
public:
    // The results of the writes, links and mkfifo are not checked. isValid() only reports whether
    // the temporary directory exists.
    Level()
    {
        QDir root(dir_.path());
        root.mkpath(QStringLiteral("My Level/sub"));
        // A directory whose name ends in .cog. A scan that treats every *.cog entry as a file
        // would try to read it.
        root.mkpath(QStringLiteral("My Level/folder.cog"));
        folder_ = dir_.filePath(QStringLiteral("My Level"));
        write(path("warned.cog"), Warned);
        write(path("clean.cog"), Clean);
        write(path("sub/Nested.COG"), Warned);
        write(path("with space #1.cog"), Warned);
        write(path("notes.txt"), Warned);
        // The link target "nowhere" is never created, so broken.cog dangles.
        QFile::link(path("nowhere"), path("broken.cog"));
        ::mkfifo(QFile::encodeName(path("pipe.cog")).constData(), 0600);
        // sub/loop points back at the level folder. A walk that followed it would revisit sub
        // again and again, and the expected reports still list Nested.COG only once.
        QFile::link(folder_, path("sub/loop"));
    }
    bool isValid() const { return dir_.isValid(); }
    QString folder() const { return folder_; }
    // Names may include a subfolder, as in "sub/Nested.COG". The path is joined with '/' and
    // nothing is normalised.
    QString path(const QString& name) const { return folder_ + QLatin1Char('/') + name; }
    QString uri(const QString& name) const { return uriOf(path(name)); }
    // A single workspace folder in the array form that both initialize and
    // didChangeWorkspaceFolders take.
    QJsonArray folders() const { return QJsonArray{QJsonObject{{"uri", uriOf(folder_)}, {"name", "My Level"}}}; }

private:
    // Owns the directory tree. By QTemporaryDir's default the tree is removed when the Level is
    // destroyed, so each test starts from the same files.
    QTemporaryDir dir_;
    QString folder_;
};

// Announcing textDocument.diagnostic makes the client one that pulls.
// pushesClosedCogsToAClientThatDoesNotPull passes an empty object instead, and there the server
// publishes instead.
const QJsonObject PullingClient{{"textDocument", QJsonObject{{"diagnostic", QJsonObject()}}}};

// The "initialized" notification follows the initialize answer. cancelsAWaitingPull leaves it out
// on purpose, because it wants the folder unread.
void initialize(Client& client, const QJsonValue& folders, const QJsonObject& capabilities = PullingClient)
{
    client.request(QStringLiteral("initialize"),
        QJsonObject{{"processId", QJsonValue::Null}, {"capabilities", capabilities}, {"workspaceFolders", folders}});
    client.notify(QStringLiteral("initialized"), QJsonObject());
}

// The reports of a workspace pull by URI.
QHash<QString, QJsonObject> reportsOf(const QJsonValue& result)
{
    QHash<QString, QJsonObject> reports;
    // A missing "items" array gives an empty hash. If two items share a URI, the later one
    // replaces the earlier.
    for (const QJsonValue& item : result.toObject().value("items").toArray())
        reports.insert(item.toObject().value("uri").toString(), item.toObject());
    return reports;
}

QJsonArray previousIds(const QHash<QString, QJsonObject>& reports)
{
    QJsonArray ids;
    for (auto it = reports.cbegin(); it != reports.cend(); ++it)
        ids.append(QJsonObject{{"uri", it.key()}, {"value", it->value("resultId")}});
    return ids;
}

// A report without "items" gives an empty list. So does a URI absent from a hash, because
// reports.value() then returns an empty object. For that reason tests also check "kind" where
// presence matters.
QStringList codesOf(const QJsonObject& report)
{
    QStringList codes;
    for (const QJsonValue& diagnostic : report.value("items").toArray())
        codes.append(diagnostic.toObject().value("code").toString());
    return codes;
}

QStringList namesOf(const QJsonValue& symbols)
{
    QStringList names;
    for (const QJsonValue& symbol : symbols.toArray())
        names.append(symbol.toObject().value("name").toString());
    return names;
}

// The codes of the diagnostics next published for a URI, with those for other URIs passed over.
QStringList pushedFor(Client& client, const QString& uri)
{
    // Publications for other URIs are read and dropped. An empty object from diagnostics() ends
    // the wait with a marker that no expected list contains, so a missing publication fails the
    // comparison rather than hanging.
    for (;;) {
        const QJsonObject params = client.diagnostics();
        if (params.isEmpty())
            return QStringList{QStringLiteral("(nothing published)")};
        if (params.value("uri").toString() == uri)
            return codesOf(QJsonObject{{"items", params.value("diagnostics")}});
    }
}

bool anyPublished(const Client& client)
{
    // Only messages still unread count, and they are inspected, not taken.
    return std::any_of(client.unread().cbegin(), client.unread().cend(), [](const QJsonObject& message) {
        return message.value("method").toString() == QLatin1String("textDocument/publishDiagnostics");
    });
}

}

// Each slot starts its own server through a new Client and builds its own Level where it needs
// files.
class TestLspWorkspace : public QObject {
    Q_OBJECT

private slots:
    void announcesWorkspaceServices()
    {
        Client client;
        const QJsonObject capabilities =
            client.request(QStringLiteral("initialize"), QJsonObject{{"capabilities", QJsonObject()}})
                .toObject()
                .value("capabilities")
                .toObject();
        // interFileDependencies is false: a change in one cog is not announced as changing
        // another's findings.
        QCOMPARE(capabilities.value("diagnosticProvider").toObject().value("workspaceDiagnostics"), QJsonValue(true));
        QCOMPARE(capabilities.value("diagnosticProvider").toObject().value("interFileDependencies"), QJsonValue(false));
        QCOMPARE(capabilities.value("workspaceSymbolProvider"), QJsonValue(true));
    }

    // Covers a first full pull, an open document overriding its file, CR LF line counting, and a
    // second pull answered as unchanged.
    void pullsEveryCogOfTheFolder()
    {
        Level level;
        QVERIFY(level.isValid());
        Client client;
        initialize(client, level.folders());
        // The open text, not the file, is what counts for an open cog.
        client.open(QString::fromLatin1(Clean), level.uri("warned.cog"));

        const QHash<QString, QJsonObject> reports = reportsOf(
            client.request(QStringLiteral("workspace/diagnostic"), QJsonObject{{"previousResultIds", QJsonArray()}}));
        QStringList uris = reports.keys();
        uris.sort();
        // notes.txt, broken.cog, pipe.cog, folder.cog and anything reached through sub/loop are
        // absent. Only these four cogs count.
        QStringList expected{level.uri("clean.cog"), level.uri("sub/Nested.COG"), level.uri("warned.cog"),
            level.uri("with space #1.cog")};
        expected.sort();
        QCOMPARE(uris, expected);
        QVERIFY(level.uri("with space #1.cog").contains(QLatin1String("with%20space%20%231.cog")));
        for (const QJsonObject& report : reports)
            QCOMPARE(report.value("kind").toString(), QStringLiteral("full"));
        QCOMPARE(codesOf(reports.value(level.uri("sub/Nested.COG"))), QStringList{"unknown-verb"});
        QCOMPARE(codesOf(reports.value(level.uri("with space #1.cog"))), QStringList{"unknown-verb"});
        QCOMPARE(codesOf(reports.value(level.uri("clean.cog"))), QStringList());
        // warned.cog is open with the Clean text, so it has no codes, and its report carries the
        // open document's version 1. A closed file's report carries a null version.
        QCOMPARE(codesOf(reports.value(level.uri("warned.cog"))), QStringList());
        QCOMPARE(reports.value(level.uri("warned.cog")).value("version"), QJsonValue(1));
        QCOMPARE(reports.value(level.uri("clean.cog")).value("version"), QJsonValue(QJsonValue::Null));
        // The range is where the finding is in the file (line 5 of a CR LF file).
        const QJsonObject range = reports.value(level.uri("sub/Nested.COG"))
                                      .value("items")
                                      .toArray()
                                      .first()
                                      .toObject()
                                      .value("range")
                                      .toObject();
        QCOMPARE(range.value("start").toObject().value("line"), QJsonValue(5));
        QCOMPARE(range.value("start").toObject().value("character"), QJsonValue(2));

        // Nothing changed: every report comes back unchanged.
        const QHash<QString, QJsonObject> again = reportsOf(client.request(
            QStringLiteral("workspace/diagnostic"), QJsonObject{{"previousResultIds", previousIds(reports)}}));
        // The same URIs come back, each with "unchanged" and the resultId it was sent.
        QCOMPARE(again.size(), reports.size());
        for (const QJsonObject& report : again) {
            QCOMPARE(report.value("kind").toString(), QStringLiteral("unchanged"));
            QCOMPARE(report.value("resultId"), reports.value(report.value("uri").toString()).value("resultId"));
        }
        // A client that pulls is not sent the findings unasked as well.
        QVERIFY(!anyPublished(client));
    }

    void pullsAnOpenDocument()
    {
        Level level;
        Client client;
        initialize(client, level.folders());
        const QString uri = level.uri("clean.cog");
        // clean.cog is opened with the Warned text, so any finding must come from the open text
        // and not from the file.
        client.open(QString::fromLatin1(Warned), uri);
        const QJsonObject params{{"textDocument", QJsonObject{{"uri", uri}}}};
        const QJsonObject first = client.request(QStringLiteral("textDocument/diagnostic"), params).toObject();
        QCOMPARE(first.value("kind").toString(), QStringLiteral("full"));
        QCOMPARE(codesOf(first), QStringList{"unknown-verb"});
        // A non-empty resultId is what lets the next request ask for "unchanged".
        QVERIFY(!first.value("resultId").toString().isEmpty());

        QJsonObject withPrevious = params;
        withPrevious.insert("previousResultId", first.value("resultId"));
        // The resultId of the first answer is sent back with the same text, so the expected answer
        // is "unchanged" with the same id.
        const QJsonObject second = client.request(QStringLiteral("textDocument/diagnostic"), withPrevious).toObject();
        QCOMPARE(second.value("kind").toString(), QStringLiteral("unchanged"));
        QCOMPARE(second.value("resultId"), first.value("resultId"));

        // An edit makes the next pull wait for the check of the new text, whatever the pause.
        client.change(2, QJsonArray{QJsonObject{{"text", QString::fromLatin1(Clean)}}}, uri);
        // The old resultId is still sent. Because the text changed, the answer must be a full
        // report of the Clean text, with no findings.
        const QJsonObject edited = client.request(QStringLiteral("textDocument/diagnostic"), withPrevious).toObject();
        QCOMPARE(edited.value("kind").toString(), QStringLiteral("full"));
        QCOMPARE(codesOf(edited), QStringList());

        // A closed cog of the workspace is answered from its file; another URI is refused.
        const QJsonObject closed = client
                                       .request(QStringLiteral("textDocument/diagnostic"),
                                           QJsonObject{{"textDocument", QJsonObject{{"uri", level.uri("warned.cog")}}}})
                                       .toObject();
        QCOMPARE(codesOf(closed), QStringList{"unknown-verb"});
        // sendRequest() and response() are used so that the error member can be read. The server
        // answers -32602 (invalid params) for a URI that is neither open nor inside a workspace
        // folder.
        const QJsonObject refused = client.response(client.sendRequest(QStringLiteral("textDocument/diagnostic"),
            QJsonObject{{"textDocument", QJsonObject{{"uri", "file:///elsewhere/none.cog"}}}}));
        QCOMPARE(refused.value("error").toObject().value("code"), QJsonValue(-32602));
        // Like the workspace pull, document pulls are not echoed as publications to a pulling
        // client.
        QVERIFY(!anyPublished(client));
    }

    void rechecksCogsChangedOnDisk()
    {
        Level level;
        Client client;
        // dynamicRegistration for didChangeWatchedFiles lets the server register its own file
        // watcher. The test expects that registration request after the first pull.
        const QJsonObject capabilities{{"textDocument", QJsonObject{{"diagnostic", QJsonObject()}}},
            {"workspace", QJsonObject{{"didChangeWatchedFiles", QJsonObject{{"dynamicRegistration", true}}}}}};
        initialize(client, level.folders(), capabilities);
        // No previousResultIds, so every report is full and has a resultId for the second pull.
        const QHash<QString, QJsonObject> before =
            reportsOf(client.request(QStringLiteral("workspace/diagnostic"), QJsonObject()));
        const auto registration =
            std::find_if(client.unread().cbegin(), client.unread().cend(), [](const QJsonObject& message) {
                return message.value("method") == QLatin1String("client/registerCapability");
            });
        QVERIFY(registration != client.unread().cend());
        const QJsonObject watch =
            registration->value("params").toObject().value("registrations").toArray().first().toObject();
        QCOMPARE(watch.value("method").toString(), QStringLiteral("workspace/didChangeWatchedFiles"));
        QCOMPARE(watch.value("registerOptions")
                     .toObject()
                     .value("watchers")
                     .toArray()
                     .first()
                     .toObject()
                     .value("globPattern"),
            QJsonValue("**/*.[cC][oO][gG]"));

        QVERIFY(write(level.path("clean.cog"), Warned));
        QVERIFY(QFile::remove(level.path("warned.cog")));
        QVERIFY(write(level.path("sub/new.cog"), Warned));
        // The change types are created (1), changed (2) and deleted (3). The untitled: URI names
        // no file and must not disturb the other changes.
        client.notify(QStringLiteral("workspace/didChangeWatchedFiles"),
            QJsonObject{{"changes",
                QJsonArray{QJsonObject{{"uri", level.uri("clean.cog")}, {"type", 2}},
                    QJsonObject{{"uri", level.uri("warned.cog")}, {"type", 3}},
                    QJsonObject{{"uri", level.uri("sub/new.cog")}, {"type", 1}},
                    QJsonObject{{"uri", "untitled:Untitled-1"}, {"type", 2}}}}});
        const QHash<QString, QJsonObject> after = reportsOf(client.request(
            QStringLiteral("workspace/diagnostic"), QJsonObject{{"previousResultIds", previousIds(before)}}));
        QCOMPARE(after.value(level.uri("clean.cog")).value("kind").toString(), QStringLiteral("full"));
        QCOMPARE(codesOf(after.value(level.uri("clean.cog"))), QStringList{"unknown-verb"});
        // A cog that went is reported once more, without findings, so that the client drops them.
        QCOMPARE(after.value(level.uri("warned.cog")).value("kind").toString(), QStringLiteral("full"));
        QCOMPARE(codesOf(after.value(level.uri("warned.cog"))), QStringList());
        QCOMPARE(codesOf(after.value(level.uri("sub/new.cog"))), QStringList{"unknown-verb"});
        // Nested.COG was not in the change list, so with its previous resultId it stays
        // "unchanged".
        QCOMPARE(after.value(level.uri("sub/Nested.COG")).value("kind").toString(), QStringLiteral("unchanged"));
    }

    void pushesClosedCogsToAClientThatDoesNotPull()
    {
        Level level;
        Client client;
        // Empty capabilities: no textDocument.diagnostic, so the server publishes the closed cogs'
        // findings unasked.
        initialize(client, level.folders(), QJsonObject());
        // In the order of their paths; the clean cog has nothing to publish.
        QCOMPARE(pushedFor(client, level.uri("sub/Nested.COG")), QStringList{"unknown-verb"});
        QCOMPARE(pushedFor(client, level.uri("warned.cog")), QStringList{"unknown-verb"});
        QCOMPARE(pushedFor(client, level.uri("with space #1.cog")), QStringList{"unknown-verb"});

        // While a cog is open its open text's findings are published; closed, its file's again.
        client.open(QString::fromLatin1(Clean), level.uri("warned.cog"));
        QCOMPARE(pushedFor(client, level.uri("warned.cog")), QStringList());
        // After the close, the test expects two publications for warned.cog: first an empty one,
        // then the findings of the file on disk.
        client.notify(QStringLiteral("textDocument/didClose"),
            QJsonObject{{"textDocument", QJsonObject{{"uri", level.uri("warned.cog")}}}});
        QCOMPARE(pushedFor(client, level.uri("warned.cog")), QStringList());
        QCOMPARE(pushedFor(client, level.uri("warned.cog")), QStringList{"unknown-verb"});
    }

    void findsSymbolsAcrossTheCogs_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        // "opndr" has no substring match. It matches open_door because its letters appear there in
        // the same order.
        QTest::newRow("substring, any case") << "OPEN_d" << QStringList{"open_door"};
        QTest::newRow("letters in order") << "opndr" << QStringList{"open_door"};
        // Found only because Nested.COG is open with OpenText. The file on disk has no such label.
        QTest::newRow("open text") << "only_in" << QStringList{"only_in_open_text"};
        QTest::newRow("none") << "zzz" << QStringList();
    }
    void findsSymbolsAcrossTheCogs()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        Level level;
        Client client;
        initialize(client, level.folders());
        // While open, the OpenText content stands for Nested.COG in the symbol index.
        client.open(OpenText, level.uri("sub/Nested.COG"));
        client.request(QStringLiteral("workspace/diagnostic"), QJsonObject()); // the folder is read
        const QJsonArray symbols =
            client.request(QStringLiteral("workspace/symbol"), QJsonObject{{"query", query}}).toArray();
        QCOMPARE(namesOf(symbols), names);
        if (names.isEmpty())
            return;
        const QJsonObject symbol = symbols.first().toObject();
        const bool open = names.first() == QLatin1String("only_in_open_text");
        // containerName is the file name alone, without the folder. The range line is the label's
        // line: 7 in OpenText, 8 in Clean.
        QCOMPARE(symbol.value("containerName").toString(),
            open ? QStringLiteral("Nested.COG") : QStringLiteral("clean.cog"));
        QCOMPARE(symbol.value("location").toObject().value("uri").toString(),
            open ? level.uri("sub/Nested.COG") : level.uri("clean.cog"));
        QCOMPARE(symbol.value("location").toObject().value("range").toObject().value("start").toObject().value("line"),
            QJsonValue(open ? 7 : 8));
    }

    void listsEverySymbolForAnEmptyQuery()
    {
        Level level;
        Client client;
        initialize(client, level.folders());
        client.request(QStringLiteral("workspace/diagnostic"), QJsonObject());
        QStringList names = namesOf(client.request(QStringLiteral("workspace/symbol"), QJsonObject{{"query", ""}}));
        // The declarations and labels of the four cogs, labels and messages once per cog.
        QCOMPARE(names.count(QStringLiteral("startup")), 8);
        QCOMPARE(names.count(QStringLiteral("door")), 1);
        QCOMPARE(names.count(QStringLiteral("open_door")), 1);
        QCOMPARE(names.size(), 10);
    }

    // Folders that cannot be read and URIs that name no file are passed over.
    void servesWithoutUsableFolders_data()
    {
        QTest::addColumn<QJsonValue>("folders");
        QTest::newRow("missing folder") << QJsonValue(QJsonArray{QJsonObject{{"uri", "file:///no/such/folder"}}});
        QTest::newRow("not a file") << QJsonValue(QJsonArray{QJsonObject{{"uri", "untitled:level"}}});
        // None of these entries is an object with a URI, yet the server must still start and
        // answer.
        QTest::newRow("not an object") << QJsonValue(QJsonArray{42, "x", QJsonValue::Null});
        QTest::newRow("none") << QJsonValue(QJsonValue::Null);
    }
    void servesWithoutUsableFolders()
    {
        QFETCH(QJsonValue, folders);
        Client client;
        initialize(client, folders);
        // With no usable folder, a workspace pull returns an empty items array rather than an
        // error.
        QCOMPARE(client.request(QStringLiteral("workspace/diagnostic"), QJsonObject()),
            QJsonValue(QJsonObject{{"items", QJsonArray()}}));
        QCOMPARE(
            client.request(QStringLiteral("workspace/symbol"), QJsonObject{{"query", 7}}), QJsonValue(QJsonArray()));
    }

    void followsTheWorkspaceFolders()
    {
        Level level;
        Client client;
        // An empty folder list at start, so the first pull has no reports.
        initialize(client, QJsonArray());
        QCOMPARE(reportsOf(client.request(QStringLiteral("workspace/diagnostic"), QJsonObject())).size(), 0);
        client.notify(QStringLiteral("workspace/didChangeWorkspaceFolders"),
            QJsonObject{{"event", QJsonObject{{"added", level.folders()}, {"removed", QJsonArray()}}}});
        // After the folder is added, the same four cogs as in pullsEveryCogOfTheFolder are
        // reported.
        QCOMPARE(reportsOf(client.request(QStringLiteral("workspace/diagnostic"), QJsonObject())).size(), 4);
        client.notify(QStringLiteral("workspace/didChangeWorkspaceFolders"),
            QJsonObject{{"event", QJsonObject{{"added", QJsonArray()}, {"removed", level.folders()}}}});
        // The cogs of a folder that is no longer the workspace's are reported once, without findings.
        const QHash<QString, QJsonObject> gone =
            reportsOf(client.request(QStringLiteral("workspace/diagnostic"), QJsonObject()));
        QCOMPARE(codesOf(gone.value(level.uri("sub/Nested.COG"))), QStringList());
    }

    void cancelsAWaitingPull()
    {
        Level level;
        Client client;
        // Sent by hand, without the "initialized" notification, so the folder is never read and
        // the pull cannot finish.
        client.request(QStringLiteral("initialize"),
            QJsonObject{{"capabilities", PullingClient}, {"workspaceFolders", level.folders()}});
        // Before "initialized" the folders are not read: a workspace pull waits.
        const int pull = client.sendRequest(QStringLiteral("workspace/diagnostic"), QJsonObject());
        // Requests are handled in order: once this one is answered, the pull has been taken up.
        client.request(QStringLiteral("workspace/symbol"), QJsonObject{{"query", ""}});
        client.notify(QStringLiteral("$/cancelRequest"), QJsonObject{{"id", pull}});
        // The cancelled pull gets -32800 (request cancelled).
        QCOMPARE(client.response(pull).value("error").toObject().value("code"), QJsonValue(-32800));
    }

    // The cogs are read off the thread that answers: a request on an open document is answered
    // while a workspace pull waits for a large folder.
    void answersOpenDocumentsWhileTheFolderIsRead()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir real(QStringLiteral(MIRLET_TEST_DATA "/cogs"));
        const QStringList cogs = real.entryList(QStringList{"*.cog"}, QDir::Files);
        QVERIFY(!cogs.isEmpty());
        // Enough files that reading the folder takes noticeably long.
        constexpr int Copies = 2000;
        for (int i = 0; i < Copies; ++i) {
            // Sources repeat every cogs.size() copies, but the index prefix keeps each file name
            // distinct, so 2000 files are written.
            const QString name = cogs.at(i % cogs.size());
            QVERIFY(QFile::copy(real.filePath(name), dir.filePath(QStringLiteral("%1_%2").arg(i).arg(name))));
        }
        Client client;
        initialize(client, QJsonArray{QJsonObject{{"uri", uriOf(dir.path())}}});
        // Opened without a folder path, under the Uri the client uses by default.
        client.open(OpenText);
        const int pull = client.sendRequest(QStringLiteral("workspace/diagnostic"), QJsonObject());
        const int symbols = client.sendRequest(
            QStringLiteral("textDocument/documentSymbol"), QJsonObject{{"textDocument", QJsonObject{{"uri", Uri}}}});
        // The document request is answered while the pull is still pending, which is only possible
        // if the folder is read elsewhere.
        QVERIFY(!client.response(symbols).value("result").toArray().isEmpty());
        // The pull's answer is still to come: it comes after the folder is read.
        QVERIFY(std::none_of(client.unread().cbegin(), client.unread().cend(),
            [pull](const QJsonObject& message) { return message.value("id").toInt(-1) == pull; }));
        QHash<QString, QJsonObject> reports = reportsOf(client.response(pull, 600000).value("result"));
        // The open document may appear among the reports. Removing its URI leaves exactly one
        // report per copied file.
        reports.remove(Uri);
        QCOMPARE(reports.size(), Copies);
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestLspWorkspace)
#include "tst_lsp_workspace.moc"
