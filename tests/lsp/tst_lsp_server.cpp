#include "LspClient.h"

#include "core/Texts.h"
#include "lsp/LanguageServer.h"
#include "lsp/MessageFraming.h"
#include "lsp/ProtocolError.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

#include <sys/resource.h>

namespace {

QString readCog(const QString& name)
{
    QFile file(QStringLiteral(MIRLET_TEST_DATA "/cogs/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// The client's own reading of positions, independent of the server's: lines end at CR LF, LF and a
// lone CR.
QList<int> lineStartsOf(const QString& text)
{
    QList<int> starts{0};
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        if (text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r'))
            starts.append(i + 1);
    }
    return starts;
}

QJsonObject positionOf(const QString& text, int offset)
{
    const QList<int> starts = lineStartsOf(text);
    const int line = int(std::upper_bound(starts.cbegin(), starts.cend(), offset) - starts.cbegin()) - 1;
    return position(line, offset - starts.at(line));
}

// A fix's data names the generation of the text it was found in, which differs between documents.
QJsonArray withoutGenerations(QJsonArray diagnostics)
{
    for (auto it = diagnostics.begin(); it != diagnostics.end(); ++it) {
        QJsonObject diagnostic = it->toObject();
        QJsonObject data = diagnostic.value("data").toObject();
        data.remove("generation");
        diagnostic.insert("data", data);
        *it = diagnostic;
    }
    return diagnostics;
}

QString bigCog(int bytes)
{
    QString text = QStringLiteral("symbols\r\nmessage startup\r\nthing door\r\nend\r\ncode\r\nstartup:\r\n");
    const QString line = QStringLiteral("  Frobnicate(door); MoveToFrame(door, 1, 8.0); Sleep(0.5);\r\n");
    text.reserve(bytes + line.size() + 32);
    while (text.size() < bytes)
        text += line;
    return text + QStringLiteral("  return;\r\nend\r\n");
}

// The server in this process, with a small limit on documents: what it sends is collected.
class InProcess {
public:
    explicit InProcess(qint64 largestDocument)
        : server_(largestDocument)
    {
        QObject::connect(&server_, &lsp::LanguageServer::send,
            [this](const QByteArray& json) { sent_.append(QJsonDocument::fromJson(json).object()); });
        request(QStringLiteral("initialize"), QJsonObject());
    }

    void notify(const QString& method, const QJsonObject& params)
    {
        server_.receive(
            QJsonDocument(QJsonObject{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}).toJson());
    }
    // The response, and what came before it in the list of messages before.
    QJsonObject request(const QString& method, const QJsonObject& params, QList<QJsonObject>* before = nullptr)
    {
        const int id = ++lastId_;
        server_.receive(
            QJsonDocument(QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}})
                .toJson());
        const QJsonObject response =
            waitFor([id](const QJsonObject& message) { return message.value("id").toInt(-1) == id; });
        if (before)
            *before = std::exchange(sent_, {});
        return response;
    }
    QJsonObject waitFor(const std::function<bool(const QJsonObject&)>& match)
    {
        QJsonObject found;
        const auto take = [&] {
            for (int i = 0; i < sent_.size(); ++i) {
                if (match(sent_.at(i))) {
                    found = sent_.takeAt(i);
                    return true;
                }
            }
            return false;
        };
        QElapsedTimer clock;
        clock.start();
        while (!take() && clock.elapsed() < 20000)
            QTest::qWait(5);
        return found;
    }
    void open(const QString& uri, const QString& text)
    {
        notify(QStringLiteral("textDocument/didOpen"),
            QJsonObject{{"textDocument", QJsonObject{{"uri", uri}, {"version", 1}, {"text", text}}}});
    }
    void append(const QString& uri, int version, const QString& text)
    {
        const QJsonObject end = position(100, 0);
        notify(QStringLiteral("textDocument/didChange"),
            QJsonObject{{"textDocument", QJsonObject{{"uri", uri}, {"version", version}}},
                {"contentChanges",
                    QJsonArray{QJsonObject{{"range", QJsonObject{{"start", end}, {"end", end}}}, {"text", text}}}}});
    }
    QJsonObject hover(const QString& uri, QList<QJsonObject>* before = nullptr)
    {
        return request(QStringLiteral("textDocument/hover"), at(0, 0, uri), before);
    }

private:
    lsp::LanguageServer server_;
    QList<QJsonObject> sent_;
    int lastId_ = 0;
};

bool isMessage(const QJsonObject& message, int type, const QString& text)
{
    return message.value("method").toString() == QLatin1String("window/showMessage")
        && message.value("params").toObject().value("type").toInt() == type
        && message.value("params").toObject().value("message").toString() == text;
}

}

class TestLspServer : public QObject {
    Q_OBJECT

private slots:
    // Random edits, one or two to a message, across lines and line breaks of every kind: the
    // server's text must stay the client's, which a fresh open of the client's text shows.
    void editsKeepTheClientsText()
    {
        QString text = readCog(QStringLiteral("00_ffieldswitch.cog"));
        QVERIFY(text.contains(QLatin1String("\r\n")));
        const QStringList insertions{
            "", "x", "\r\n", "\n", "\r", "end", "  Sleep(1.0);\r\n", "symbols\r\n", "# remark\r\n", "call", ")"};
        QRandomGenerator random(20261214);
        Client client;
        client.initialize();
        client.open(text);
        QVERIFY(client.diagnostics(1).contains("diagnostics"));
        int version = 1;
        for (int round = 0; round < 4; ++round) {
            for (int message = 0; message < 150; ++message) {
                QJsonArray changes;
                for (int n = 1 + random.bounded(2); n > 0; --n) {
                    // No position stands between the CR and the LF of a line break.
                    const auto outsideBreaks = [&text](int offset) {
                        const bool inside = offset > 0 && offset < text.size()
                            && text.at(offset - 1) == QLatin1Char('\r') && text.at(offset) == QLatin1Char('\n');
                        return inside ? offset - 1 : offset;
                    };
                    const int first = outsideBreaks(random.bounded(int(text.size()) + 1));
                    const int last = outsideBreaks(std::min(int(text.size()), first + random.bounded(40)));
                    const QJsonObject start = positionOf(text, first);
                    const QJsonObject end = positionOf(text, last);
                    const QString inserted = insertions.at(random.bounded(insertions.size()));
                    text.replace(first, last - first, inserted);
                    changes.append(
                        QJsonObject{{"range", QJsonObject{{"start", start}, {"end", end}}}, {"text", inserted}});
                }
                client.change(++version, changes);
            }
            const QJsonObject edited = client.diagnostics(version);
            QVERIFY(edited.contains("diagnostics"));
            const QString fresh = QStringLiteral("file:///level/fresh%1.cog").arg(round);
            client.open(text, fresh);
            const QJsonObject opened = client.diagnostics(1);
            QCOMPARE(opened.value("uri").toString(), fresh);
            QCOMPARE(withoutGenerations(edited.value("diagnostics").toArray()),
                withoutGenerations(opened.value("diagnostics").toArray()));
            const auto symbols = [&client](const QString& uri) {
                return client.request(QStringLiteral("textDocument/documentSymbol"),
                    QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}}});
            };
            QCOMPARE(symbols(Uri), symbols(fresh));
        }
    }

    // The big cog's check runs aside: a request on a small cog sent after the big one's opening is
    // answered before the big cog's findings are out.
    void smallCogAnsweredWhileBigIsChecked()
    {
        const QString bigUri = QStringLiteral("file:///level/big.cog");
        Client client;
        client.initialize();
        client.open(readCog(QStringLiteral("00_antigrav.cog")));
        QVERIFY(client.diagnostics(1).contains("diagnostics"));
        client.open(bigCog(4 << 20), bigUri);
        const int id = client.sendRequest(QStringLiteral("textDocument/hover"), at(0, 0));
        QVERIFY(client.response(id).contains("result"));
        for (const QJsonObject& message : client.unread())
            QVERIFY(message.value("params").toObject().value("uri").toString() != bigUri);
        const QJsonObject big = client.diagnostics(1, 240000);
        QCOMPARE(big.value("uri").toString(), bigUri);
        QVERIFY(!big.value("diagnostics").toArray().isEmpty());
    }

    // Requests about a big cog are answered aside: one about a small cog sent after such a request is
    // answered first, and a cancellation reaches a request that is being worked on.
    void bigCogAnsweredAside()
    {
        const QString bigUri = QStringLiteral("file:///level/big.cog");
        const QJsonObject aboutBig{{"textDocument", QJsonObject{{"uri", bigUri}}}};
        Client client;
        client.initialize(QJsonObject(),
            QJsonObject{{"textDocument",
                QJsonObject{{"documentSymbol", QJsonObject{{"hierarchicalDocumentSymbolSupport", true}}}}}});
        client.open(readCog(QStringLiteral("00_antigrav.cog")));
        client.open(bigCog(4 << 20), bigUri);
        const int big = client.sendRequest(QStringLiteral("textDocument/documentSymbol"), aboutBig);
        const int small = client.sendRequest(QStringLiteral("textDocument/hover"), at(0, 0));
        QVERIFY(client.response(small).contains("result"));
        for (const QJsonObject& message : client.unread())
            QVERIFY(message.value("id").toInt(-1) != big);
        const QJsonArray sections = client.response(big, 240000).value("result").toArray();
        QCOMPARE(sections.size(), 2); // the symbols and the code

        const int cancelled = client.sendRequest(QStringLiteral("textDocument/documentSymbol"), aboutBig);
        client.notify(QStringLiteral("$/cancelRequest"), QJsonObject{{"id", cancelled}});
        const QJsonObject refused = client.response(cancelled, 240000);
        QCOMPARE(refused.value("error").toObject().value("code").toInt(), int(lsp::RequestCancelled));
        // Answers about the big cog come one after another: the cancelled one's would come first.
        const int next = client.sendRequest(QStringLiteral("textDocument/documentSymbol"), aboutBig);
        QVERIFY(client.response(next, 240000).contains("result"));
        for (const QJsonObject& message : client.unread())
            QVERIFY(message.value("id").toInt(-1) != cancelled);
    }

    // Run with little memory to spare, the server answers what it cannot hold with a word about
    // memory and goes on: a smaller cog is served and the server ends in order.
    void runningOutOfMemoryIsSurvived()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("The address sanitizer's shadow memory takes more address space than the limit.");
#endif
        const QString bigUri = QStringLiteral("file:///level/big.cog");
        const QString big = bigCog(24 << 20);
        // The server inherits a limit on its address space, lifted for this process once it runs.
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_AS, &before) == 0);
        rlimit limited = before;
        limited.rlim_cur = rlim_t(640) << 20;
        QVERIFY(setrlimit(RLIMIT_AS, &limited) == 0);
        Client client;
        QVERIFY(setrlimit(RLIMIT_AS, &before) == 0);

        client.initialize();
        client.open(readCog(QStringLiteral("00_antigrav.cog")));
        QVERIFY(client.diagnostics(1).contains("diagnostics"));
        client.open(big, bigUri);
        const QJsonObject aboutBig{{"textDocument", QJsonObject{{"uri", bigUri}}}};
        const QStringList noMemory{
            Texts::lspNoMemoryToCheck(bigUri), Texts::lspNoMemoryToHold(bigUri), Texts::LspNoMemory};
        const auto aboutMemory = [&noMemory](const QJsonObject& message) {
            return noMemory.contains(message.value("params").toObject().value("message").toString())
                || noMemory.contains(message.value("error").toObject().value("message").toString());
        };
        const QJsonObject symbols =
            client.response(client.sendRequest(QStringLiteral("textDocument/documentSymbol"), aboutBig), 240000);
        QVERIFY(symbols.contains("result") || symbols.contains("error"));
        const auto toldOfMemory = [&] {
            return aboutMemory(symbols) || std::any_of(client.unread().cbegin(), client.unread().cend(), aboutMemory);
        };
        // Requests on the small cog until the check of the big one has given up.
        for (int i = 0; i < 2400 && !toldOfMemory(); ++i) {
            QVERIFY(
                client.response(client.sendRequest(QStringLiteral("textDocument/hover"), at(0, 0))).contains("result"));
            QTest::qWait(100);
        }
        QVERIFY(toldOfMemory());
        client.request(QStringLiteral("shutdown"));
        client.notify(QStringLiteral("exit"), QJsonObject());
        QCOMPARE(client.finish(), 0);
    }

    // A message longer than the server reads is passed over as it arrives, with word to the user;
    // the next message is served.
    void tooLongMessageIsDropped()
    {
        Client client;
        client.initialize();
        const qint64 length = qint64(1) << 31;
        client.write("Content-Length: " + QByteArray::number(length)
            + "\r\n\r\n{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/"
              "didOpen\",\"params\":{\"textDocument\":{\"text\":\"");
        client.write(QByteArray(1 << 20, 'x'));
        const QJsonObject response = client.response(-1);
        QCOMPARE(response.value("error").toObject().value("code").toInt(), int(lsp::ParseError));
        const QString expected = Texts::lspMessageTooLarge(length, lsp::LargestBody);
        QCOMPARE(response.value("error").toObject().value("message").toString(), expected);
        QVERIFY(std::any_of(client.unread().cbegin(), client.unread().cend(),
            [&expected](const QJsonObject& message) { return isMessage(message, 1, expected); }));
        client.open(
            QStringLiteral("symbols\nmessage startup\nend\ncode\nstartup:\n  Frobnicate(1);\n  return;\nend\n"));
        QCOMPARE(client.diagnostics(1).value("diagnostics").toArray().size(), 1);
        client.request(QStringLiteral("shutdown"));
        client.notify(QStringLiteral("exit"), QJsonObject());
        QCOMPARE(client.finish(), 0);
    }

    // A document above the limit is declined with word to the user and not kept, whether it opens
    // that large or grows so; requests on it are refused, its changes passed over, and it is served
    // again once it opens within the limit.
    void tooLargeDocumentIsDeclined()
    {
        const qint64 limit = 64;
        const QString uri = QStringLiteral("file:///level/large.cog");
        const QString declinedText = Texts::lspDocumentTooLarge(uri, limit);
        InProcess server(limit);

        server.open(uri, QString(limit + 1, QLatin1Char('#')));
        server.waitFor([&](const QJsonObject& message) { return isMessage(message, 1, declinedText); });
        server.append(uri, 2, QStringLiteral("x"));
        QList<QJsonObject> before;
        const QJsonObject refused = server.hover(uri, &before);
        QCOMPARE(refused.value("error").toObject().value("code").toInt(), int(lsp::RequestFailed));
        QCOMPARE(refused.value("error").toObject().value("message").toString(), Texts::lspDeclined(uri));
        QVERIFY2(before.isEmpty(), "a declined document's change is passed over without a word");

        const QString small = QStringLiteral("symbols\nend\n");
        server.open(uri, small);
        server.waitFor([](const QJsonObject& message) {
            return message.value("method").toString() == QLatin1String("textDocument/publishDiagnostics");
        });
        QVERIFY(server.hover(uri).contains("result"));

        server.append(uri, 2, QString(limit - small.size() + 1, QLatin1Char('#')));
        const QJsonObject cleared = server.waitFor([&](const QJsonObject& message) {
            return message.value("method").toString() == QLatin1String("textDocument/publishDiagnostics")
                && message.value("params").toObject().value("diagnostics").toArray().isEmpty();
        });
        QCOMPARE(cleared.value("params").toObject().value("uri").toString(), uri);
        server.waitFor([&](const QJsonObject& message) { return isMessage(message, 1, declinedText); });
        QCOMPARE(server.hover(uri).value("error").toObject().value("message").toString(), Texts::lspDeclined(uri));

        server.notify(
            QStringLiteral("textDocument/didClose"), QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}}});
        QCOMPARE(server.hover(uri).value("error").toObject().value("message").toString(), Texts::lspNotOpen(uri));
    }
};

QTEST_GUILESS_MAIN(TestLspServer)
#include "tst_lsp_server.moc"
