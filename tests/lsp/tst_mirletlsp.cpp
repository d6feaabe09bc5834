/*
 * Checks the language server over a single open document at a time: its lifecycle and error codes,
 * diagnostics and their columns, completion, hover, signature help, navigation, rename, document
 * symbols and quick fixes. Each slot starts a Client, initializes it (with options or capabilities
 * where needed) and opens one of the cog texts above. The positions used in requests refer to
 * those texts' fixed line layout. Answers come from request(), or from sendRequest() and then
 * response() when the error member is read or raw bytes were written.
 */
#include "LspClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// Line 5 (0-based) calls a verb that does not exist: a warning at columns 2 to 12.
const QString Warned =
    QStringLiteral("symbols\nmessage startup\nend\ncode\nstartup:\n  Frobnicate(1);\n  return;\nend\n");

// Symbols, a label reached by "call", verbs with arguments.
const QString Navigable = QStringLiteral("symbols\n"                        // 0
                                         "thing       door\n"               // 1
                                         "flex        speed=2.0    local\n" // 2
                                         "message     startup\n"            // 3
                                         "end\n"                            // 4
                                         "code\n"                           // 5
                                         "startup:\n"                       // 6
                                         "  MoveToFrame(door, 1, speed);\n" // 7
                                         "  call open_door;\n"              // 8
                                         "  return;\n"                      // 9
                                         "open_door:\n"                     // 10
                                         "  SetThingLight(door, 0.5, 0);\n" // 11
                                         "  return;\n"                      // 12
                                         "end\n");

// Written for the expansion: Cos is one of its verbs.
const QString Expansion =
    QStringLiteral("symbols\nmessage startup\nend\ncode\nstartup:\n  Sleep(Cos(1));\n  return;\nend\n");

// Plainly for the expansion: one of its messages and two of its verbs.
const QString PlainlyExpansion = QStringLiteral("symbols\n"                        // 0
                                                "message playeraction\n"           // 1
                                                "thing victim\n"                   // 2
                                                "end\n"                            // 3
                                                "code\n"                           // 4
                                                "playeraction:\n"                  // 5
                                                "  Sleep(Cos(1));\n"               // 6
                                                "  AISetAlignment(victim, 1.0);\n" // 7
                                                "  return;\n"                      // 8
                                                "end\n");

// A client that takes the document's symbols as a tree.
const QJsonObject HierarchicalSymbols{
    {"textDocument", QJsonObject{{"documentSymbol", QJsonObject{{"hierarchicalDocumentSymbolSupport", true}}}}}};

// A default written without "=" (line 2): a warning whose mending is certain.
const QString Fixable = QStringLiteral(
    "symbols\nmessage startup\nflex speed 2.0 local\nend\ncode\nstartup:\n  Sleep(speed);\n  return;\nend\n");

}

// Each slot runs its own server process through a new Client, so no state carries over between
// tests.
class TestMirletLsp : public QObject {
    Q_OBJECT

private slots:
    void lifecycle_data()
    {
        QTest::addColumn<bool>("shutdown");
        QTest::addColumn<bool>("exitNotification");
        QTest::addColumn<int>("status");
        QTest::newRow("shutdown then exit") << true << true << 0;
        // Without a prior shutdown, the server is expected to end with status 1 whether it gets
        // "exit" or its input simply closes.
        QTest::newRow("exit without shutdown") << false << true << 1;
        QTest::newRow("input closed after shutdown") << true << false << 0;
        QTest::newRow("input closed") << false << false << 1;
    }
    void lifecycle()
    {
        QFETCH(bool, shutdown);
        QFETCH(bool, exitNotification);
        QFETCH(int, status);
        Client client;
        client.initialize();
        if (shutdown) {
            // The shutdown answer must contain "result" with a null value, not merely lack an
            // error.
            const QJsonObject answer = client.response(client.sendRequest(QStringLiteral("shutdown")));
            QVERIFY(answer.contains("result"));
            QVERIFY(answer.value("result").isNull());
            // After shutdown every request is refused.
            QCOMPARE(client.response(client.sendRequest(QStringLiteral("textDocument/hover"), at(0, 0)))
                         .value("error")
                         .toObject()
                         .value("code")
                         .toInt(),
                -32600);
        }
        // The process either gets the exit notification or sees its input end. The status must be
        // the same for both, given the same shutdown history.
        if (exitNotification)
            client.notify(QStringLiteral("exit"), QJsonObject());
        else
            client.closeInput();
        QCOMPARE(client.finish(), status);
    }

    void initializeAnnouncesWhatIsServed()
    {
        Client client;
        const QJsonObject result =
            client.request(QStringLiteral("initialize"), QJsonObject{{"capabilities", QJsonObject()}}).toObject();
        const QJsonObject capabilities = result.value("capabilities").toObject();
        // Positions are counted in UTF-16 code units. columnsOnEveryByteValue relies on this.
        QCOMPARE(capabilities.value("positionEncoding").toString(), QStringLiteral("utf-16"));
        QCOMPARE(capabilities.value("textDocumentSync").toObject().value("change").toInt(), 2); // incremental
        for (const char* provider : {"completionProvider", "hoverProvider", "signatureHelpProvider",
                 "definitionProvider", "referencesProvider", "documentSymbolProvider", "renameProvider"})
            QVERIFY2(capabilities.contains(QLatin1String(provider)), provider);
        // Exactly these two kinds, in this order. quickFixes checks that a "refactor" filter gets
        // nothing.
        QCOMPARE(capabilities.value("codeActionProvider").toObject().value("codeActionKinds").toArray(),
            (QJsonArray{"quickfix", "source.fixAll"}));
        QCOMPARE(result.value("serverInfo").toObject().value("name").toString(), QStringLiteral("mirlet-lsp"));
    }

    void badInputGetsErrorResponses_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        const QByteArray hover =
            QJsonDocument(QJsonObject{{"jsonrpc", "2.0"}, {"id", 7}, {"method", "textDocument/hover"},
                              {"params", at(0, 0, QStringLiteral("file:///never-opened.cog"))}})
                .toJson(QJsonDocument::Compact);
        // The body stops mid-object, so it cannot be parsed: -32700.
        QTest::newRow("malformed JSON") << framed(QByteArray("{\"jsonrpc\": \"2.0\", \"id\": 3, \"method\":"))
                                        << -32700;
        QTest::newRow("not an object") << framed(QByteArray("[1, 2]")) << -32600;
        // The header claims 500 bytes but far fewer follow. The expected answer is a parse error,
        // after which shutdown must still be answered.
        QTest::newRow("length too long") << QByteArray(
            "Content-Length: 500\r\n\r\n{\"jsonrpc\":\"2.0\",\"method\":\"initialized\"}")
                                         << -32700;
        QTest::newRow("length too short")
            << QByteArray("Content-Length: 10\r\n\r\n{\"jsonrpc\":\"2.0\",\"method\":\"initialized\"}") << -32700;
        QTest::newRow("length not a number") << QByteArray("Content-Length: many\r\n\r\n{}") << -32700;
        // A well-formed request for a method the server does not have: -32601, with id 7 echoed
        // back.
        QTest::newRow("unknown method") << framed(
            QByteArray("{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"cog/teleport\"}"))
                                        << -32601;
        QTest::newRow("document not open") << framed(hover) << -32602;
        // A hover without a position is invalid params (-32602), even though the URI is malformed
        // as well.
        QTest::newRow("position missing")
            << framed(QByteArray("{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"textDocument/"
                                 "hover\",\"params\":{\"textDocument\":{\"uri\":\"x\"}}}"))
            << -32602;
    }
    void badInputGetsErrorResponses()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        Client client;
        client.initialize();
        // Raw bytes go out without framing by the client, so the malformed cases reach the server
        // exactly as written.
        client.write(input);
        // The server carries on: the next request is answered as usual, after the error.
        QVERIFY(client.response(client.sendRequest(QStringLiteral("shutdown"))).contains("result"));
        QStringList errors;
        // The unread messages left after the shutdown answer are the error responses. Exactly one
        // is expected.
        for (const QJsonObject& message : client.unread()) {
            const QJsonObject error = message.value("error").toObject();
            errors.append(
                QStringLiteral("%1 (id %2)").arg(error.value("code").toInt()).arg(message.value("id").toInt(-1)));
        }
        const int id = code == -32601 || code == -32602 ? 7 : -1; // a message whose id cannot be read gets a null id
        QCOMPARE(errors, QStringList(QStringLiteral("%1 (id %2)").arg(code).arg(id)));
        client.notify(QStringLiteral("exit"), QJsonObject());
        QCOMPARE(client.finish(), 0);
    }

    void initializeComesFirstAndOnce()
    {
        Client client;
        // Before initialize, any request gets -32002 (server not initialized).
        QCOMPARE(client.response(client.sendRequest(QStringLiteral("textDocument/hover"), at(0, 0)))
                     .value("error")
                     .toObject()
                     .value("code")
                     .toInt(),
            -32002);
        client.initialize();
        // A second initialize is refused as an invalid request (-32600).
        QCOMPARE(client.response(client.sendRequest(QStringLiteral("initialize"), QJsonObject()))
                     .value("error")
                     .toObject()
                     .value("code")
                     .toInt(),
            -32600);
    }

    void cancelledRequestIsAnswered()
    {
        Client client;
        client.initialize();
        client.open(Navigable);
        // The request and its cancellation arrive together: the request has not run yet.
        const QByteArray request =
            framed(QJsonObject{{"jsonrpc", "2.0"}, {"id", 99}, {"method", "textDocument/documentSymbol"},
                {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", Uri}}}}}});
        const QByteArray cancel =
            framed(QJsonObject{{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", QJsonObject{{"id", 99}}}});
        // Both messages go out in one write, so the server reads the cancellation before the
        // request has run, and the answer must be -32800.
        client.write(request + cancel);
        QCOMPARE(client.response(99).value("error").toObject().value("code").toInt(), -32800);
    }

    void diagnosticsCarryLevelRuleAndMessage()
    {
        Client client;
        client.initialize();
        client.open(Warned);
        const QJsonObject published = client.diagnostics();
        QCOMPARE(published.value("uri").toString(), Uri);
        const QJsonArray diagnostics = published.value("diagnostics").toArray();
        QCOMPARE(diagnostics.size(), 1);
        const QJsonObject diagnostic = diagnostics.first().toObject();
        QCOMPARE(diagnostic.value("severity").toInt(), 2);
        QCOMPARE(diagnostic.value("code").toString(), QStringLiteral("unknown-verb"));
        QCOMPARE(diagnostic.value("range").toObject(), range(5, 2, 12));
        QVERIFY(diagnostic.value("message").toString().contains(QLatin1String("Frobnicate")));

        // Closing the document must publish an empty diagnostics array, which clears its findings
        // in the editor.
        client.notify(
            QStringLiteral("textDocument/didClose"), QJsonObject{{"textDocument", QJsonObject{{"uri", Uri}}}});
        QVERIFY(client.diagnostics().value("diagnostics").toArray().isEmpty());
    }

    // Every byte value but the line breaks and the quote stands in one string on one line, decoded
    // one byte to one character as an editor decodes a single-byte code page; the finding after it
    // and an edit after it land on the right UTF-16 columns.
    void columnsOnEveryByteValue()
    {
        QByteArray bytes;
        for (int value = 0; value < 256; ++value) {
            // 253 byte values remain. Line breaks would split the line, and the quote would end
            // the string early.
            if (value != '\n' && value != '\r' && value != '"')
                bytes.append(char(value));
        }
        // fromLatin1 maps each byte to one UTF-16 unit, so the prefix is 9 + 253 + 4 = 266 units
        // long.
        const QString prefix = QStringLiteral("  Print(\"") + QString::fromLatin1(bytes) + QStringLiteral("\"); ");
        const QString text = QStringLiteral("symbols\nmessage startup\nend\ncode\nstartup:\n") + prefix
            + QStringLiteral("Frobnicate(1);\n  return;\nend\n");
        // Frobnicate is expected from column 266 to 276 (266 + 10).
        const int column = int(prefix.size());
        Client client;
        client.initialize();
        client.open(text);
        const auto unknownVerb = [](const QJsonObject& published) {
            for (const QJsonValue& value : published.value("diagnostics").toArray()) {
                if (value.toObject().value("code").toString() == QLatin1String("unknown-verb"))
                    return value.toObject();
            }
            return QJsonObject();
        };
        QCOMPARE(unknownVerb(client.diagnostics(1)).value("range").toObject(), range(5, column, column + 10));

        // Incremental: "Frob" becomes "Grob"; then a whole new text.
        client.change(2, QJsonArray{QJsonObject{{"range", range(5, column, column + 4)}, {"text", "Grob"}}});
        const QJsonObject changed = unknownVerb(client.diagnostics(2));
        QVERIFY2(changed.value("message").toString().contains(QLatin1String("\"Grobnicate\"")),
            qPrintable(changed.value("message").toString()));
        QCOMPARE(changed.value("range").toObject(), range(5, column, column + 10));

        // A change without a range replaces the whole text, and columns fall back to the plain
        // Warned layout.
        client.change(3, QJsonArray{QJsonObject{{"text", Warned}}});
        QCOMPARE(unknownVerb(client.diagnostics(3)).value("range").toObject(), range(5, 2, 12));
    }

    void changesAreDebounced()
    {
        Client client;
        client.initialize();
        client.open(Warned);
        client.diagnostics(1);
        for (int version = 2; version <= 6; ++version)
            client.change(version, QJsonArray{QJsonObject{{"range", range(5, 2, 2)}, {"text", "x"}}});
        // The first publication after the burst is expected to be version 6, with all five x's in
        // place ("xxxxxFrobnicate"). So no intermediate version is published first.
        const QJsonObject published = client.diagnostics();
        QCOMPARE(published.value("version").toInt(), 6);
        QVERIFY(published.value("diagnostics")
                    .toArray()
                    .first()
                    .toObject()
                    .value("message")
                    .toString()
                    .contains(QLatin1String("xxxxxFrobnicate")));
    }

    void gameFromOptionsAndConfiguration()
    {
        const auto codes = [](const QJsonObject& published) {
            QStringList result;
            for (const QJsonValue& value : published.value("diagnostics").toArray())
                result.append(value.toObject().value("code").toString());
            return result;
        };
        Client client;
        // The game comes from the initialization options. Under "jk", Cos in the Expansion text is
        // reported as foreign-verb.
        client.initialize(QJsonObject{{"game", "jk"}});
        client.open(Expansion);
        QVERIFY(codes(client.diagnostics()).contains(QStringLiteral("foreign-verb")));
        // A configuration change under the "mirlet" section switches the game to "mots". The
        // recheck then has no findings at all.
        client.notify(QStringLiteral("workspace/didChangeConfiguration"),
            QJsonObject{{"settings", QJsonObject{{"mirlet", QJsonObject{{"game", "mots"}}}}}});
        QCOMPARE(codes(client.diagnostics()), QStringList());
    }

    void completion()
    {
        Client client;
        client.initialize();
        client.open(Navigable);
        const QJsonArray inCode =
            client.request(QStringLiteral("textDocument/completion"), at(9, 2)).toObject().value("items").toArray();
        const QStringList labels = labelsOf(inCode);
        QVERIFY(labels.contains(QStringLiteral("MoveToFrame")));
        QVERIFY(labels.contains(QStringLiteral("door")));
        QVERIFY(labels.contains(QStringLiteral("if")));
        QVERIFY(!labels.contains(QStringLiteral("startup")));
        const QJsonObject verb = inCode.at(int(labels.indexOf(QStringLiteral("MoveToFrame")))).toObject();
        QVERIFY(verb.value("detail").toString().contains(QLatin1String("MoveToFrame(")));
        // A declared symbol's detail is its type as written in the symbols section.
        QCOMPARE(inCode.at(int(labels.indexOf(QStringLiteral("speed")))).toObject().value("detail").toString(),
            QStringLiteral("flex"));

        const QStringList inSymbols = labelsOf(
            client.request(QStringLiteral("textDocument/completion"), at(3, 12)).toObject().value("items").toArray());
        QVERIFY(inSymbols.contains(QStringLiteral("startup")));
        QVERIFY(!inSymbols.contains(QStringLiteral("MoveToFrame")));
    }

    void hover()
    {
        Client client;
        client.initialize();
        client.open(Navigable);
        const QString verb = client.request(QStringLiteral("textDocument/hover"), at(7, 4))
                                 .toObject()
                                 .value("contents")
                                 .toObject()
                                 .value("value")
                                 .toString();
        QVERIFY2(verb.contains(QLatin1String("MoveToFrame(")) && verb.contains(QLatin1String("Engine parameters")),
            qPrintable(verb));
        const QJsonObject symbol = client.request(QStringLiteral("textDocument/hover"), at(7, 27)).toObject();
        QVERIFY(symbol.value("contents")
                    .toObject()
                    .value("value")
                    .toString()
                    .contains(QLatin1String("flex        speed=2.0    local")));
        QCOMPARE(symbol.value("range").toObject(), range(7, 23, 28));
        QVERIFY(client.request(QStringLiteral("textDocument/hover"), at(4, 0)).isNull());
    }

    void signatureHelp_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("active");
        // In "  SetThingLight(door, 0.5, 0);", character 16 is in "door" (argument 0) and
        // character 23 is in "0.5" (argument 1).
        QTest::newRow("first argument") << 11 << 16 << 0;
        QTest::newRow("second argument") << 11 << 23 << 1;
        // In "  MoveToFrame(door, 1, speed);", character 25 is inside "speed", the third argument.
        QTest::newRow("third argument") << 7 << 25 << 2;
    }
    void signatureHelp()
    {
        QFETCH(int, line);
        QFETCH(int, character);
        QFETCH(int, active);
        Client client;
        client.initialize();
        client.open(Navigable);
        const QJsonObject help =
            client.request(QStringLiteral("textDocument/signatureHelp"), at(line, character)).toObject();
        QCOMPARE(help.value("activeParameter").toInt(), active);
        const QJsonObject signature = help.value("signatures").toArray().first().toObject();
        const QJsonArray parameter =
            signature.value("parameters").toArray().at(active).toObject().value("label").toArray();
        // Each parameter label is an offset pair into the signature label, and its end must come
        // after its start.
        QVERIFY2(parameter.size() == 2 && parameter.at(1).toInt() > parameter.at(0).toInt(),
            qPrintable(signature.value("label").toString()));
        QVERIFY(client.request(QStringLiteral("textDocument/signatureHelp"), at(9, 4)).isNull());
    }

    void definitionAndReferences()
    {
        Client client;
        client.initialize();
        client.open(Navigable);
        const QJsonObject symbol = client.request(QStringLiteral("textDocument/definition"), at(11, 18)).toObject();
        QCOMPARE(symbol.value("uri").toString(), Uri);
        QCOMPARE(symbol.value("range").toObject(), range(1, 12, 16));
        QCOMPARE(
            client.request(QStringLiteral("textDocument/definition"), at(8, 9)).toObject().value("range").toObject(),
            range(10, 0, 9));

        const QJsonArray all =
            client
                .request(QStringLiteral("textDocument/references"),
                    QJsonObject{{"textDocument", QJsonObject{{"uri", Uri}}}, {"position", position(7, 15)},
                        {"context", QJsonObject{{"includeDeclaration", true}}}})
                .toArray();
        QCOMPARE(all.size(), 3);
        const QJsonArray uses =
            client
                .request(QStringLiteral("textDocument/references"),
                    QJsonObject{{"textDocument", QJsonObject{{"uri", Uri}}}, {"position", position(7, 15)},
                        {"context", QJsonObject{{"includeDeclaration", false}}}})
                .toArray();
        QCOMPARE(uses.size(), 2);
    }

    void documentSymbols()
    {
        Client client;
        // The hierarchical capability makes the answer a tree: one entry per section, each with
        // children.
        client.initialize(QJsonObject(), HierarchicalSymbols);
        client.open(Navigable);
        const QJsonArray sections = client
                                        .request(QStringLiteral("textDocument/documentSymbol"),
                                            QJsonObject{{"textDocument", QJsonObject{{"uri", Uri}}}})
                                        .toArray();
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(0).toObject().value("name").toString(), QStringLiteral("symbols"));
        QCOMPARE(labelsOf(QJsonArray()), QStringList());
        const auto names = [](const QJsonObject& section) {
            QStringList result;
            for (const QJsonValue& child : section.value("children").toArray())
                result.append(child.toObject().value("name").toString());
            return result;
        };
        // Children of the symbols section follow declaration order: door, speed, then the message
        // startup.
        QCOMPARE(names(sections.at(0).toObject()), QStringList({"door", "speed", "startup"}));
        QCOMPARE(sections.at(1).toObject().value("name").toString(), QStringLiteral("code"));
        QCOMPARE(names(sections.at(1).toObject()), QStringList({"startup", "open_door"}));
    }

    void rename_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("character");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("edits"); // -1: refused
        // Renaming door edits its declaration and both uses: 3 edits.
        QTest::newRow("symbol") << 7 << 16 << QStringLiteral("gate") << 3;
        QTest::newRow("label") << 8 << 10 << QStringLiteral("open_gate") << 2;
        // Message and verb names are refused, and so is a new name that starts with a digit. A
        // refusal comes as an error with a non-empty message.
        QTest::newRow("message") << 6 << 2 << QStringLiteral("begin") << -1;
        QTest::newRow("verb") << 7 << 4 << QStringLiteral("Move") << -1;
        QTest::newRow("not a name") << 7 << 16 << QStringLiteral("9lives") << -1;
    }
    void rename()
    {
        QFETCH(int, line);
        QFETCH(int, character);
        QFETCH(QString, newName);
        QFETCH(int, edits);
        Client client;
        client.initialize();
        client.open(Navigable);
        QJsonObject params = at(line, character);
        params.insert("newName", newName);
        const QJsonObject answer = client.response(client.sendRequest(QStringLiteral("textDocument/rename"), params));
        if (edits < 0) {
            QVERIFY(answer.contains("error"));
            QVERIFY(!answer.value("error").toObject().value("message").toString().isEmpty());
            return;
        }
        // Edits are read from the "changes" form keyed by URI, and each must carry the new name.
        const QJsonArray changes = answer.value("result").toObject().value("changes").toObject().value(Uri).toArray();
        QCOMPARE(changes.size(), edits);
        for (const QJsonValue& change : changes)
            QCOMPARE(change.toObject().value("newText").toString(), newName);
        // prepareRename at the same spot must return a range whenever the rename is accepted.
        QVERIFY(client.request(QStringLiteral("textDocument/prepareRename"), at(line, character))
                    .toObject()
                    .contains("range"));
    }

    // The same cog with each mix of line breaks: the server finds what mirlet-check and the editor
    // find, on the lines the editor shows.
    void diagnosticsForEveryLineBreak_data()
    {
        QTest::addColumn<QStringList>("breaks"); // taken in turn for the cog's line breaks
        QTest::newRow("LF") << QStringList{"\n"};
        QTest::newRow("CR LF") << QStringList{"\r\n"};
        QTest::newRow("lone CR") << QStringList{"\r"};
        QTest::newRow("lone CR and CR LF") << QStringList{"\r", "\r\n"};
        QTest::newRow("all three") << QStringList{"\n", "\r", "\r\n"};
    }
    void diagnosticsForEveryLineBreak()
    {
        QFETCH(QStringList, breaks);
        // Splitting on '\n' gives 9 parts, the last one empty. The loop joins the first 8 and
        // gives each a break.
        const QStringList lines = Warned.split(QLatin1Char('\n'));
        QString text;
        for (int i = 0; i + 1 < lines.size(); ++i)
            text += lines.at(i) + breaks.at(i % breaks.size());
        Client client;
        client.initialize();
        client.open(text);
        const QJsonArray diagnostics = client.diagnostics().value("diagnostics").toArray();
        QCOMPARE(diagnostics.size(), 1);
        QCOMPARE(diagnostics.first().toObject().value("code").toString(), QStringLiteral("unknown-verb"));
        QCOMPARE(diagnostics.first().toObject().value("range").toObject(), range(5, 2, 12));
    }

    // The expansion's verbs are described when the cog is checked for the expansion, chosen or
    // detected; for Jedi Knight they are not its verbs.
    void expansionVerbsHaveHoverAndSignature_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("described");
        // "detect" is expected to recognise the expansion from the text, here its playeraction
        // message and its verbs.
        QTest::newRow("detected") << QStringLiteral("detect") << true;
        QTest::newRow("chosen") << QStringLiteral("mots") << true;
        QTest::newRow("Jedi Knight chosen") << QStringLiteral("jk") << false;
    }
    void expansionVerbsHaveHoverAndSignature()
    {
        QFETCH(QString, game);
        QFETCH(bool, described);
        Client client;
        client.initialize(QJsonObject{{"game", game}});
        client.open(PlainlyExpansion);
        const QJsonValue hover = client.request(QStringLiteral("textDocument/hover"), at(7, 4));
        const QJsonValue help = client.request(QStringLiteral("textDocument/signatureHelp"), at(7, 24));
        QCOMPARE(!hover.isNull(), described);
        QCOMPARE(!help.isNull(), described);
        if (!described)
            return;
        const QString markdown = hover.toObject().value("contents").toObject().value("value").toString();
        QVERIFY2(markdown.contains(QLatin1String("aisetalignment(thing, flex)"))
                && markdown.contains(QLatin1String("Mysteries of the Sith")),
            qPrintable(markdown));
        // The active parameter is the second one (index 1). The signature label is written in
        // lower case.
        QCOMPARE(help.toObject().value("activeParameter").toInt(), 1);
        QCOMPARE(help.toObject().value("signatures").toArray().first().toObject().value("label").toString(),
            QStringLiteral("aisetalignment(thing, flex);"));
    }

    // A finding with a certain mending comes with a quick fix: the diagnostic carries it, the code
    // action hands it back as an edit in the form the client takes, and not once the text changed.
    void quickFixes_data()
    {
        QTest::addColumn<bool>("documentChanges");
        QTest::newRow("changes") << false;
        QTest::newRow("documentChanges") << true;
    }
    void quickFixes()
    {
        QFETCH(bool, documentChanges);
        Client client;
        // The client declares whether it accepts documentChanges. The code action's edit must use
        // that form and not the other.
        client.initialize(QJsonObject(),
            QJsonObject{
                {"workspace", QJsonObject{{"workspaceEdit", QJsonObject{{"documentChanges", documentChanges}}}}}});
        client.open(Fixable);
        QJsonObject fixable;
        for (const QJsonValue& value : client.diagnostics(1).value("diagnostics").toArray()) {
            if (value.toObject().value("code").toString() == QLatin1String("default-without-equals"))
                fixable = value.toObject();
        }
        // The diagnostic carries "data", which the code action uses to build the fix without
        // checking again.
        QVERIFY(fixable.contains("data"));
        const QJsonObject params{{"textDocument", QJsonObject{{"uri", Uri}}}, {"range", fixable.value("range")},
            {"context", QJsonObject{{"diagnostics", QJsonArray{fixable}}}}};
        const QJsonArray actions = client.request(QStringLiteral("textDocument/codeAction"), params).toArray();
        QCOMPARE(actions.size(), 1);
        const QJsonObject action = actions.first().toObject();
        QCOMPARE(action.value("kind").toString(), QStringLiteral("quickfix"));
        QVERIFY(!action.value("title").toString().isEmpty());
        QCOMPARE(action.value("diagnostics").toArray(), QJsonArray{fixable});
        const QJsonObject edit = action.value("edit").toObject();
        QJsonArray edits;
        if (documentChanges) {
            QVERIFY(!edit.contains("changes"));
            const QJsonObject change = edit.value("documentChanges").toArray().first().toObject();
            // In the documentChanges form, the edit names the document version it was made for: 1,
            // the version the diagnostic came from.
            QCOMPARE(change.value("textDocument").toObject(), (QJsonObject{{"uri", Uri}, {"version", 1}}));
            edits = change.value("edits").toArray();
        } else {
            QVERIFY(!edit.contains("documentChanges"));
            edits = edit.value("changes").toObject().value(Uri).toArray();
        }
        QCOMPARE(edits.size(), 1);
        // The edit made as the client makes it: the default gets its "=", and the warning goes.
        const QJsonObject made = edits.first().toObject();
        const QJsonObject start = made.value("range").toObject().value("start").toObject();
        const QJsonObject end = made.value("range").toObject().value("end").toObject();
        QCOMPARE(start.value("line").toInt(), 2);
        QCOMPARE(end.value("line").toInt(), 2);
        QString line = Fixable.split(QLatin1Char('\n')).at(2);
        line.replace(start.value("character").toInt(),
            end.value("character").toInt() - start.value("character").toInt(), made.value("newText").toString());
        QCOMPARE(line, QStringLiteral("flex speed=2.0 local"));
        // The same edit sent as version 2. The new check must no longer report
        // default-without-equals.
        client.change(2, QJsonArray{QJsonObject{{"range", made.value("range")}, {"text", made.value("newText")}}});
        for (const QJsonValue& value : client.diagnostics(2).value("diagnostics").toArray())
            QVERIFY(value.toObject().value("code").toString() != QLatin1String("default-without-equals"));

        // The diagnostic of the first version asks for a fix the text no longer needs.
        QCOMPARE(client.request(QStringLiteral("textDocument/codeAction"), params).toArray(), QJsonArray());
        // Only quick fixes are offered.
        client.change(3, QJsonArray{QJsonObject{{"text", Fixable}}});
        // After the whole text is restored at version 3, a fresh diagnostic from that version is
        // needed to ask for the fix again.
        QJsonObject fresh;
        for (const QJsonValue& value : client.diagnostics(3).value("diagnostics").toArray()) {
            if (value.toObject().value("code").toString() == QLatin1String("default-without-equals"))
                fresh = value.toObject();
        }
        QJsonObject onlyRefactors = params;
        onlyRefactors.insert(
            "context", QJsonObject{{"diagnostics", QJsonArray{fresh}}, {"only", QJsonArray{"refactor"}}});
        // Restricting the kinds to "refactor" excludes the quick fix, so nothing is returned.
        QCOMPARE(client.request(QStringLiteral("textDocument/codeAction"), onlyRefactors).toArray(), QJsonArray());
        QJsonObject current = params;
        current.insert("context", QJsonObject{{"diagnostics", QJsonArray{fresh}}});
        // Without the restriction, the fresh diagnostic gives exactly one action again.
        QCOMPARE(client.request(QStringLiteral("textDocument/codeAction"), current).toArray().size(), 1);
    }

    void realCog()
    {
        QFile file(QStringLiteral(MIRLET_TEST_DATA "/cogs/00_camera.cog"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read one byte to one character, as columnsOnEveryByteValue expects an editor to do.
        const QString text = QString::fromLatin1(file.readAll());
        Client client;
        client.initialize(QJsonObject(), HierarchicalSymbols);
        client.open(text);
        // Only checks that a diagnostics array arrives. The real file need not be free of
        // findings.
        QVERIFY(client.diagnostics(1).contains("diagnostics"));
        const QJsonArray sections = client
                                        .request(QStringLiteral("textDocument/documentSymbol"),
                                            QJsonObject{{"textDocument", QJsonObject{{"uri", Uri}}}})
                                        .toArray();
        QCOMPARE(sections.at(1).toObject().value("children").toArray().size(), 2); // activated: and timer:
        // "player = GetSourceRef();" on line 36: the use of player goes to its declaration on line 20.
        QCOMPARE(
            client.request(QStringLiteral("textDocument/definition"), at(36, 5)).toObject().value("range").toObject(),
            range(20, 12, 18));
        QVERIFY(client.request(QStringLiteral("textDocument/hover"), at(36, 15))
                    .toObject()
                    .value("contents")
                    .toObject()
                    .value("value")
                    .toString()
                    .contains(QLatin1String("GetSourceRef")));
    }

    // About 50 MB of code: opened, checked, and answered at its far end.
    void largeDocumentIsServed()
    {
        QString text = QStringLiteral("symbols\nmessage startup\nint counter local\nend\ncode\nstartup:\n");
        const QString line =
            QStringLiteral("  counter = counter + 1; Sleep(0.1); // a long remark to fill the line with text\n");
        // Each filler line is 81 characters, so 52428800 / 81 gives 647269 lines.
        const int lines = 50 * 1024 * 1024 / int(line.size());
        // Reserving avoids repeated reallocation while appending about 52 million characters.
        text.reserve(text.size() + lines * line.size() + 32);
        for (int i = 0; i < lines; ++i)
            text += line;
        text += QStringLiteral("  return;\nend\n");
        Client client;
        client.initialize();
        client.open(text);
        QVERIFY(client.diagnostics(1, 240000).contains("diagnostics"));
        // Answered after the document is indexed, which takes seconds at this size (more under the
        // sanitizers).
        const int id = client.sendRequest(QStringLiteral("textDocument/definition"), at(6 + lines - 1, 4));
        // The header takes 6 lines (0 to 5), so the last filler line is 6 + lines - 1. Its
        // character 4 falls in "counter".
        const QJsonObject definition = client.response(id, 240000).value("result").toObject();
        QCOMPARE(definition.value("range").toObject(), range(2, 4, 11));
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestMirletLsp)
#include "tst_mirletlsp.moc"
