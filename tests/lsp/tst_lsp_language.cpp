/*
 * Tests the language server from outside the process. Each test starts a Client, initializes it,
 * opens cog text and checks the answers to completion, hover, rename and code action requests.
 * Expected results come from literal text or from the checker library run in the same process.
 * desktopFixAll runs checkCog and applyFixes directly, and withEdits applies the server's edits as
 * a client would, so the two texts can be compared. The message tables, the flag table and the
 * known verbs are also checked directly.
 */
#include "LspClient.h"

#include "check/CogChecker.h"
#include "check/CogNames.h"
#include "check/Fixes.h"
#include "check/MessageTable.h"
#include "check/TextPositions.h"
#include "core/FlagTable.h"
#include "core/FlagVerbs.h"
#include "core/KnownVerbs.h"
#include "core/Texts.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Labels reached by "call", symbols of several types, a comment, a string and a vector.
const QString Places = QStringLiteral("symbols\n"                        // 0
                                      "thing       door\n"               // 1
                                      "flex        speed=2.0    local\n" // 2
                                      "message     startup\n"            // 3
                                      "\n"                               // 4
                                      "end\n"                            // 5
                                      "code\n"                           // 6
                                      "startup:\n"                       // 7
                                      "  call \n"                        // 8
                                      "  goto open_door;\n"              // 9
                                      "  # call open_door\n"             // 10
                                      "  Print(\"call it\"); // Sleep\n" // 11
                                      "  SetThingPos(door, '1 2 3'); \n" // 12
                                      "  return;\n"                      // 13
                                      "open_door:\n"                     // 14
                                      "  SetThingLight(door, 0.5, 0);\n" // 15
                                      "  return;\n"                      // 16
                                      "end\n"                            // 17
                                      "after the end\n");                // 18

// Takes the items of a completion list; an answer that is a bare array or null gives no items.
QJsonArray completionItems(Client& client, int line, int character)
{
    return client.request(QStringLiteral("textDocument/completion"), at(line, character))
        .toObject()
        .value("items")
        .toArray();
}

// The first item with that label, or an empty object when none has it.
QJsonObject itemLabelled(const QJsonArray& items, const QString& label)
{
    for (const QJsonValue& item : items) {
        if (item.toObject().value("label").toString() == label)
            return item.toObject();
    }
    return QJsonObject();
}

QString hoverText(const QJsonValue& hover)
{
    // The hover's contents read as a markup object; a null hover gives an empty text.
    return hover.toObject().value("contents").toObject().value("value").toString();
}

// The edits of the cog a rename request is answered with.
QJsonArray renameEdits(Client& client, const QJsonObject& params)
{
    // Only the edits under the changes map for the default URI are read.
    return client.request(QStringLiteral("textDocument/rename"), params)
        .toObject()
        .value("changes")
        .toObject()
        .value(Uri)
        .toArray();
}

// The text with the protocol's edits made, as a client makes them: every range is of the text as
// it was, so the edits are made from the last one back.
QString withEdits(const QString& text, const QJsonArray& edits)
{
    QVector<int> lineStarts{0};
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != '\n')))
            lineStarts.append(i + 1);
    }
    const auto offset = [&lineStarts](const QJsonObject& position) {
        // Characters are QString units, which match the protocol's default UTF-16 positions.
        return lineStarts.at(position.value("line").toInt()) + position.value("character").toInt();
    };
    QVector<std::pair<int, std::pair<int, QString>>> changes;
    for (const QJsonValue& value : edits) {
        const QJsonObject range = value.toObject().value("range").toObject();
        changes.append({offset(range.value("start").toObject()),
            {offset(range.value("end").toObject()), value.toObject().value("newText").toString()}});
    }
    // Edits go from the last start back, so each replacement leaves the offsets of the edits still
    // to make valid.
    std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QString result = text;
    for (const auto& [start, change] : changes)
        result.replace(start, change.first - start, change.second);
    return result;
}

// What the desktop editor's Fix All of a kind makes of the text: the fixes of one check of it that
// can be made together.
QString desktopFixAll(const QString& text, const QString& rule)
{
    // The text is checked and fixed in the form CheckedText gives it, and the result is in that
    // form too.
    const coglang::CheckedText checked(text);
    QVector<coglang::Finding> ofKind;
    for (const coglang::Finding& finding : coglang::checkCog(checked.text())) {
        // An empty rule keeps every finding, so everything is fixed.
        if (rule.isEmpty() || coglang::ruleName(finding.kind) == rule)
            ofKind.append(finding);
    }
    return coglang::applyFixes(checked.text(), ofKind).text;
}

QJsonObject diagnosticWithFix(const QJsonArray& diagnostics, const QString& rule)
{
    for (const QJsonValue& value : diagnostics) {
        const QJsonObject diagnostic = value.toObject();
        // Only a diagnostic of the rule whose data holds a fix qualifies; the first in the list is
        // taken.
        if (diagnostic.value("code").toString() == rule && diagnostic.value("data").toObject().contains("fix"))
            return diagnostic;
    }
    return QJsonObject();
}

QJsonObject codeActionParams(const QJsonObject& diagnostic, const QString& uri = Uri)
{
    // The request names the diagnostic's own range and gives that diagnostic as the context's only
    // one.
    return QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}}, {"range", diagnostic.value("range")},
        {"context", QJsonObject{{"diagnostics", QJsonArray{diagnostic}}}}};
}

QJsonObject actionTitled(const QJsonArray& actions, const QString& title)
{
    for (const QJsonValue& action : actions) {
        if (action.toObject().value("title").toString() == title)
            return action.toObject();
    }
    return QJsonObject();
}

// Three defaults written without "=", one of them with a second finding that overlaps its fix.
const QString ThreeDefaults = QStringLiteral("symbols\n"
                                             "message startup\n"
                                             "flex speed 2.0 local\n"
                                             "flex delay 0.5\n"
                                             "int count 3 local\n"
                                             "end\n"
                                             "code\n"
                                             "startup:\n"
                                             "  Sleep(speed + delay + count);\n"
                                             "  return;\n"
                                             "end\n");

}

class TestLspLanguage : public QObject {
    Q_OBJECT

private slots:
    // What completion offers depends on where it is asked for.
    void completionByPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("character");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered"); // {"*"}: nothing at all is offered

        // Words that belong in a statement: a keyword, a symbol and a verb.
        const QStringList code{"if", "door", "Sleep"};
        QTest::newRow("after call") << Places << 8 << 7 << QStringList{"startup", "open_door"} << code;
        QTest::newRow("after goto, in the label") << Places << 9 << 9 << QStringList{"startup", "open_door"} << code;
        QTest::newRow("statement") << Places << 13 << 2 << code << QStringList{"startup", "open_door"};
        QTest::newRow("in a # comment") << Places << 10 << 9 << QStringList() << QStringList{"*"};
        QTest::newRow("at a comment's end") << Places << 10 << 18 << QStringList() << QStringList{"*"};
        QTest::newRow("in a // comment") << Places << 11 << 25 << QStringList() << QStringList{"*"};
        QTest::newRow("in a string") << Places << 11 << 12 << QStringList() << QStringList{"*"};
        QTest::newRow("in a vector") << Places << 12 << 22 << QStringList() << QStringList{"*"};
        QTest::newRow("after a vector") << Places << 12 << 30 << code << QStringList();
        QTest::newRow("after the code's end") << Places << 18 << 3 << QStringList() << QStringList{"*"};

        QTest::newRow("declaration's first word") << Places << 4 << 0 << QStringList{"thing", "flex", "message", "end"}
                                                  << QStringList{"startup", "local", "Sleep"};
        QTest::newRow("type being typed")
            << Places << 1 << 3 << QStringList{"thing", "template"} << QStringList{"local"};
        QTest::newRow("after message") << Places << 3 << 12 << QStringList{"startup", "activated", "user0"}
                                       << QStringList{"thing", "local"};
        QTest::newRow("name after a type")
            << QStringLiteral("symbols\nflex \nend\ncode\nend\n") << 1 << 5 << QStringList() << QStringList{"*"};
        QTest::newRow("extensions of a thing")
            << QStringLiteral("symbols\nthing door \nend\ncode\nend\n") << 1 << 11
            << QStringList{"local", "desc=", "linkid=", "mask=", "nolink"} << QStringList{"thing", "startup"};
        QTest::newRow("extensions of a flex, one written")
            << QStringLiteral("symbols\nflex speed=2.0 local \nend\ncode\nend\n") << 1 << 21 << QStringList{"desc="}
            << QStringList{"local", "linkid=", "mask=", "nolink", "flex"};
        QTest::newRow("extension being typed")
            << Places << 2 << 30 << QStringList{"local", "desc="} << QStringList{"linkid="};
        QTest::newRow("in a default") << QStringLiteral("symbols\nflex speed=\nend\ncode\nend\n") << 1 << 11
                                      << QStringList() << QStringList{"*"};
        QTest::newRow("before symbols") << QStringLiteral("\nsymbols\nend\ncode\nend\n") << 0 << 0
                                        << QStringList{"symbols", "flags"} << QStringList{"thing"};
    }
    void completionByPlace()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, character);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        Client client;
        client.initialize();
        client.open(text);
        const QStringList labels = labelsOf(completionItems(client, line, character));
        // {"*"} asks for no item at all, not just the absence of some.
        if (notOffered == QStringList{"*"}) {
            QCOMPARE(labels, QStringList());
            return;
        }
        for (const QString& label : offered)
            QVERIFY2(labels.contains(label), qPrintable(label));
        for (const QString& label : notOffered)
            QVERIFY2(!labels.contains(label), qPrintable(label));
    }

    // Verbs come with placeholders for their parameters only for a client that takes snippets, and
    // not where the parentheses are already written.
    void verbSnippets_data()
    {
        QTest::addColumn<bool>("snippetSupport");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("insertText"); // empty: none, the label is inserted
        QTest::newRow("snippets") << true << QStringLiteral("  Sl") << QStringLiteral("Sleep(${1:flex_delay})");
        QTest::newRow("no snippets") << false << QStringLiteral("  Sl") << QString();
        QTest::newRow("parentheses written") << true << QStringLiteral("  Sl(1);") << QString();
    }
    void verbSnippets()
    {
        QFETCH(bool, snippetSupport);
        QFETCH(QString, line);
        QFETCH(QString, insertText);
        Client client;
        // Only completionItem.snippetSupport is declared, true or false by row.
        client.initialize(QJsonObject(),
            QJsonObject{{"textDocument",
                QJsonObject{{"completion",
                    QJsonObject{{"completionItem", QJsonObject{{"snippetSupport", snippetSupport}}}}}}}});
        client.open(QStringLiteral("symbols\nend\ncode\nx:\n") + line + QStringLiteral("\nend\n"));
        const QJsonArray items = completionItems(client, 4, 4);
        const QJsonObject sleep = itemLabelled(items, QStringLiteral("Sleep"));
        // detail is the verb's syntax line in every row.
        QCOMPARE(sleep.value("detail").toString(), QStringLiteral("Sleep(flex_delay);"));
        QCOMPARE(sleep.value("insertText").toString(), insertText);
        // toInt(1) reads a missing format as 1, plain text; a snippet item must say 2, as the
        // protocol numbers them.
        QCOMPARE(sleep.value("insertTextFormat").toInt(1), insertText.isEmpty() ? 1 : 2);
        const QString rotate = itemLabelled(items, QStringLiteral("PlaySoundThing")).value("insertText").toString();
        // Placeholders are numbered from 1 in parameter order; the six-parameter verb is checked
        // only where snippets are expected.
        if (!insertText.isEmpty())
            QCOMPARE(rotate,
                QStringLiteral("PlaySoundThing(${1:sound}, ${2:thing}, ${3:flex_volume}, ${4:flex_min_dist}, "
                               "${5:flex_max_dist}, ${6:flags})"));
    }

    // On a message name: what sends it and what its sender and source are, wherever the name stands.
    void messageHover_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("character");
        QTest::addColumn<QString>("part"); // a part of what the hover must say

        const QString cog = QStringLiteral("symbols\n"
                                           "message activated\n"
                                           "message user0\n"
                                           "cog other\n"
                                           "end\n"
                                           "code\n"
                                           "activated:\n"
                                           "  SendMessage(other, user0);\n"
                                           "  return;\n"
                                           "end\n");
        QTest::newRow("declaration") << cog << 1 << 10 << QStringLiteral("presses the activate key");
        QTest::newRow("handler") << cog << 6 << 3 << QStringLiteral("GetSourceRef() gives the thing that activated it");
        QTest::newRow("sent by a cog") << cog << 7 << 22 << QStringLiteral("Only a cog sends it");
        QTest::newRow("sender of a user message") << cog << 2 << 9 << QStringLiteral("GetSenderRef() gives the cog");
        QTest::newRow("expansion message")
            << QStringLiteral("symbols\nmessage playeraction\nend\ncode\nplayeraction:\n  return;\nend\n") << 1 << 10
            << QStringLiteral("Expansion only");
    }
    void messageHover()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, character);
        QFETCH(QString, part);
        Client client;
        client.initialize();
        client.open(text);
        const QString said = hoverText(client.request(QStringLiteral("textDocument/hover"), at(line, character)));
        QVERIFY2(said.contains(part), qPrintable(said));
        // Every message hover must speak of both GetSenderRef() and GetSourceRef(), whatever the
        // message.
        QVERIFY2(said.contains(QLatin1String("GetSenderRef()")) && said.contains(QLatin1String("GetSourceRef()")),
            qPrintable(said));
    }

    // Every message of every game's table is described.
    void everyMessageIsDescribed()
    {
        for (coglang::Origin origin :
            {coglang::Origin::JediKnight, coglang::Origin::MysteriesOfTheSith, coglang::Origin::DroidWorks}) {
            // messageInfo must give something for every name in each of the three tables.
            for (const QString& name : coglang::messageNames(origin))
                QVERIFY2(coglang::messageInfo(name), qPrintable(name));
        }
        // A verb name is not a message.
        QVERIFY(!coglang::messageInfo(QStringLiteral("sleep")));
    }

    // A number passed where a verb takes flags is decoded with the flag family of the verb.
    void flagHover_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("character");     // in the call's line
        QTest::addColumn<QStringList>("parts"); // empty: no hover

        QTest::newRow("thing flags in hex")
            << QStringLiteral("SetThingFlags(door, 0x424);") << 22
            << QStringList{"0x424 (1060 in decimal)", "\"Thing\"", "0x4: Thing is magnetically sealed.",
                   "0x20: no description.", "0x400: Thing will send messages to its associated cogs."};
        // 10 = 0xa = 0x8 + 0x2; for 0x8 only the prefix is checked.
        QTest::newRow("sector flags in decimal")
            << QStringLiteral("ClearSectorFlags(door, 10);") << 24
            << QStringList{"0xa (10 in decimal)", "\"Sector\"", "0x2: Sector is a water sector.", "0x8: "};
        // Character 41 is the x of 0x1, the sixth argument.
        QTest::newRow("sixth argument") << QStringLiteral("PlaySoundThing(door, door, 1.0, -1, -1, 0x1);") << 41
                                        << QStringList{"\"Sound\"", "0x1: Sound loops when finished."};
        QTest::newRow("no flag set") << QStringLiteral("SetThingFlags(door, 0);") << 20
                                     << QStringList{"0x0 (0 in decimal)", "no flag is set"};
        // Character 14 is the 5 of the first argument, not the one that takes flags, so there is
        // no hover.
        QTest::newRow("another argument") << QStringLiteral("SetThingFlags(5, 0x400);") << 14 << QStringList();
        QTest::newRow("verb without flags") << QStringLiteral("Sleep(4);") << 6 << QStringList();
        QTest::newRow("a float") << QStringLiteral("SetThingFlags(door, 4.0);") << 20 << QStringList();
        QTest::newRow("in a comment") << QStringLiteral("# SetThingFlags(door, 4);") << 22 << QStringList();
    }
    void flagHover()
    {
        QFETCH(QString, call);
        QFETCH(int, character);
        QFETCH(QStringList, parts);
        Client client;
        client.initialize();
        client.open(QStringLiteral("symbols\nthing door\nend\ncode\nstartup:\n  ") + call
            + QStringLiteral("\n  return;\nend\n"));
        const QJsonValue hover = client.request(QStringLiteral("textDocument/hover"), at(5, character + 2));
        if (parts.isEmpty()) {
            // No hover is a JSON null result.
            QVERIFY2(hover.isNull(), qPrintable(hoverText(hover)));
            return;
        }
        for (const QString& part : parts)
            QVERIFY2(hoverText(hover).contains(part), qPrintable(hoverText(hover)));
    }

    // Every verb the flag hover knows names a family of the flag table and an argument it takes.
    void flagVerbsNameTheirFamilies()
    {
        int verbs = 0;
        for (const QString& verb : KnownVerbs::displayNames()) {
            // Verbs are looked up in lower case; verbs without a flag argument are skipped.
            const std::optional<FlagVerbs::FlagArgument> flags = FlagVerbs::flagArgument(verb.toLower());
            if (!flags)
                continue;
            ++verbs;
            QVERIFY2(FlagTable::instance().family(flags->family), qPrintable(flags->family));
            const QString syntax = KnownVerbs::syntaxLine(verb.toLower());
            // The syntax must hold at least as many commas as the argument number, so the flag
            // argument falls within the verb's parameters.
            QVERIFY2(syntax.count(QLatin1Char(',')) >= flags->argument, qPrintable(syntax));
        }
        // A floor on how many verbs have flag arguments, so an empty or broken list fails.
        QVERIFY(verbs > 50);
    }

    // A new name that would change what the cog does is refused, each with a message that says why.
    void renameRefusals_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("reason");
        // Speed differs from the symbol speed only in case, yet it clashes, unlike a new case of
        // the renamed name itself.
        QTest::newRow("another symbol") << QStringLiteral("Speed") << QStringLiteral("a declared symbol");
        QTest::newRow("a label") << QStringLiteral("open_door") << QStringLiteral("a label");
        QTest::newRow("a message") << QStringLiteral("activated") << QStringLiteral("name of a message");
        QTest::newRow("an expansion message") << QStringLiteral("playeraction") << QStringLiteral("name of a message");
        QTest::newRow("a verb") << QStringLiteral("sleep") << QStringLiteral("name of a verb");
        QTest::newRow("an expansion verb") << QStringLiteral("Cos") << QStringLiteral("name of a verb");
        QTest::newRow("a keyword") << QStringLiteral("While") << QStringLiteral("keyword");
        QTest::newRow("a shared variable") << QStringLiteral("global3") << QStringLiteral("shares between all cogs");
        // A name may not start with a digit, and an empty name is refused for the same reason.
        QTest::newRow("not a name") << QStringLiteral("9lives") << QStringLiteral("not a name");
        QTest::newRow("empty") << QString() << QStringLiteral("not a name");
    }
    void renameRefusals()
    {
        QFETCH(QString, newName);
        QFETCH(QString, reason);
        Client client;
        client.initialize();
        client.open(Places);
        QJsonObject params = at(1, 14); // door
        params.insert("newName", newName);
        const QJsonObject answer = client.response(client.sendRequest(QStringLiteral("textDocument/rename"), params));
        // A refusal comes as an error response with this code, not as an empty list of edits.
        QCOMPARE(answer.value("error").toObject().value("code").toInt(), -32803);
        const QString message = answer.value("error").toObject().value("message").toString();
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // Renaming a symbol to another case of its own name is no clash.
    void renameToAnotherCase()
    {
        Client client;
        client.initialize();
        client.open(Places);
        QJsonObject params = at(1, 14);
        params.insert("newName", QStringLiteral("Door"));
        const QJsonArray edits = renameEdits(client, params);
        // \b keeps open_door whole, since _ and d are both word characters, so only door and its
        // uses change.
        QCOMPARE(withEdits(Places, edits),
            QString(Places).replace(QRegularExpression(QStringLiteral("\\bdoor\\b")), QStringLiteral("Door")));
    }

    // "flex sleep" hides the verb: renaming the symbol renames it where it is the symbol, and the
    // calls, meant for the verb, are left to call it again.
    void renameSymbolHidingVerb()
    {
        const QString text = QStringLiteral("symbols\n"
                                            "flex sleep=1.0\n"
                                            "end\n"
                                            "code\n"
                                            "startup:\n"
                                            "  sleep = sleep * 2;\n"
                                            "  Sleep(sleep);\n"
                                            "  return;\n"
                                            "end\n");
        Client client;
        client.initialize();
        client.open(text);
        QJsonObject params = at(5, 3);
        params.insert("newName", QStringLiteral("pause"));
        const QJsonArray edits = renameEdits(client, params);
        // The Sleep( call keeps its name; its argument and both sides of the assignment are
        // renamed.
        QCOMPARE(withEdits(text, edits),
            QStringLiteral("symbols\nflex pause=1.0\nend\ncode\nstartup:\n  pause = pause * 2;\n  Sleep(pause);\n  "
                           "return;\nend\n"));
        // The call is no place to rename the symbol from.
        const QJsonObject onCall =
            client.response(client.sendRequest(QStringLiteral("textDocument/prepareRename"), at(6, 3)));
        QCOMPARE(onCall.value("error").toObject().value("code").toInt(), -32803);
    }

    // Next to the quick fix of a finding, one makes every fix of its kind in the file, as the
    // desktop editor's Fix All does: fixes that overlap wait for a later round.
    void fixAllOfKind()
    {
        Client client;
        client.initialize();
        client.open(ThreeDefaults);
        const QString rule = QStringLiteral("default-without-equals");
        // Waits for the diagnostics of version 1, the opened text, and takes the first
        // default-without-equals finding that has a fix.
        const QJsonObject diagnostic = diagnosticWithFix(client.diagnostics(1).value("diagnostics").toArray(), rule);
        QVERIFY(!diagnostic.isEmpty());
        const QJsonArray actions =
            client.request(QStringLiteral("textDocument/codeAction"), codeActionParams(diagnostic)).toArray();
        // Two actions: the finding's own quick fix and the one for the whole file.
        QCOMPARE(actions.size(), 2);
        const QJsonObject all = actionTitled(actions, QStringLiteral("Fix all \"default-without-equals\" in the file"));
        QCOMPARE(all.value("kind").toString(), QStringLiteral("quickfix"));
        const QString fixed =
            withEdits(ThreeDefaults, all.value("edit").toObject().value("changes").toObject().value(Uri).toArray());
        QCOMPARE(fixed, desktopFixAll(ThreeDefaults, rule));
        // All three declarations come out with "=", the local ones included.
        QVERIFY(fixed.contains(QLatin1String("flex speed=2.0 local\nflex delay=0.5\nint count=3 local\n")));
    }

    // On every real cog with a fix, the server's fix of everything in the file makes the text the
    // fixes of one check make together (as mirlet-check --fix does), line breaks and all.
    void fixAllOnRealCogs()
    {
        // The folder comes from the MIRLET_TEST_DATA macro; files are taken in name order.
        const QDir folder(QStringLiteral(MIRLET_TEST_DATA "/cogs"));
        Client client;
        client.initialize();
        int fixed = 0;
        for (const QString& name : folder.entryList({"*.cog"}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Latin-1 maps each byte to one character, so any file reads without loss.
            const QString text = QString::fromLatin1(file.readAll());
            const QString expected = desktopFixAll(text, QString());
            // Cogs whose fixes change nothing are skipped; both sides are compared in the form
            // CheckedText gives.
            if (expected == coglang::CheckedText(text).text())
                continue;
            const QString uri = QStringLiteral("file:///level/") + name;
            // Each cog is opened under its own URI on the same server.
            client.open(text, uri);
            // The range and diagnostics are empty and only "source" kinds are asked for; exactly
            // one action, the whole-file fix, must come back.
            const QJsonObject params{{"textDocument", QJsonObject{{"uri", uri}}}, {"range", range(0, 0, 0)},
                {"context", QJsonObject{{"diagnostics", QJsonArray()}, {"only", QJsonArray{"source"}}}}};
            const QJsonArray actions = client.request(QStringLiteral("textDocument/codeAction"), params).toArray();
            QCOMPARE(actions.size(), 1);
            const QJsonArray edits =
                actions.first().toObject().value("edit").toObject().value("changes").toObject().value(uri).toArray();
            QCOMPARE(coglang::CheckedText(withEdits(text, edits)).text(), expected);
            ++fixed;
        }
        QVERIFY(fixed > 0);
    }

    // "source.fixAll" makes every fix of the file, of every kind, when the client asks for it.
    void sourceFixAll()
    {
        const QString text =
            QString(ThreeDefaults).replace(QLatin1String("code\n"), QLatin1String("code\n  x = GetSenderID;\n"));
        Client client;
        client.initialize(QJsonObject(),
            QJsonObject{{"workspace", QJsonObject{{"workspaceEdit", QJsonObject{{"documentChanges", true}}}}}});
        client.open(text);
        // Waits until the first diagnostics are published before asking.
        QVERIFY(client.diagnostics(1).contains("diagnostics"));
        const QJsonObject params{{"textDocument", QJsonObject{{"uri", Uri}}}, {"range", range(0, 0, 0)},
            {"context", QJsonObject{{"diagnostics", QJsonArray()}, {"only", QJsonArray{"source.fixAll"}}}}};
        const QJsonArray actions = client.request(QStringLiteral("textDocument/codeAction"), params).toArray();
        QCOMPARE(actions.size(), 1);
        const QJsonObject action = actions.first().toObject();
        QCOMPARE(action.value("kind").toString(), QStringLiteral("source.fixAll"));
        const QJsonObject change =
            action.value("edit").toObject().value("documentChanges").toArray().first().toObject();
        // The edit names version 1, the version didOpen gave.
        QCOMPARE(change.value("textDocument").toObject().value("version").toInt(), 1);
        const QString fixed = withEdits(text, change.value("edits").toArray());
        QCOMPARE(fixed, desktopFixAll(text, QString()));
        QVERIFY(fixed.contains(QLatin1String("GetSenderID()")) && fixed.contains(QLatin1String("speed=2.0")));
        // Without being asked for, it is not offered.
        QJsonObject unasked = params;
        unasked.insert("context", QJsonObject{{"diagnostics", QJsonArray()}});
        // Without "only" in the context, the answer is an empty list.
        QCOMPARE(client.request(QStringLiteral("textDocument/codeAction"), unasked).toArray(), QJsonArray());
    }

    // What the client does not declare it takes, it is not sent: a flat list of symbols, and hover
    // as plain text.
    void clientCapabilities_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("declared") << true;
        QTest::newRow("not declared") << false;
    }
    void clientCapabilities()
    {
        QFETCH(bool, declared);
        const QJsonObject capabilities{{"textDocument",
            QJsonObject{{"documentSymbol", QJsonObject{{"hierarchicalDocumentSymbolSupport", declared}}},
                {"hover",
                    QJsonObject{{"contentFormat",
                        declared ? QJsonArray{"markdown", "plaintext"} : QJsonArray{"plaintext", "markdown"}}}}}}};
        Client client;
        client.initialize(QJsonObject(), capabilities);
        client.open(Places);
        const QJsonArray symbols = client
                                       .request(QStringLiteral("textDocument/documentSymbol"),
                                           QJsonObject{{"textDocument", QJsonObject{{"uri", Uri}}}})
                                       .toArray();
        const QJsonObject verbHover =
            client.request(QStringLiteral("textDocument/hover"), at(15, 4)).toObject().value("contents").toObject();
        if (declared) {
            // Two top-level symbols, one per section, with their entries as children.
            QCOMPARE(symbols.size(), 2);
            QVERIFY(symbols.first().toObject().contains("children"));
            QCOMPARE(verbHover.value("kind").toString(), QStringLiteral("markdown"));
            QVERIFY(verbHover.value("value").toString().startsWith(QLatin1String("```cog\n")));
            return;
        }
        QStringList flat;
        for (const QJsonValue& value : symbols) {
            const QJsonObject symbol = value.toObject();
            QVERIFY(!symbol.contains("children"));
            QCOMPARE(symbol.value("location").toObject().value("uri").toString(), Uri);
            flat.append(symbol.value("containerName").toString() + QLatin1Char('/') + symbol.value("name").toString());
        }
        // The flat list follows the text: each section, then its entries with the section as
        // container. The sections have no container, hence the leading slash.
        QCOMPARE(flat,
            QStringList({"/symbols", "symbols/door", "symbols/speed", "symbols/startup", "/code", "code/startup",
                "code/open_door"}));
        QCOMPARE(verbHover.value("kind").toString(), QStringLiteral("plaintext"));
        QVERIFY(verbHover.value("value").toString().startsWith(QLatin1String("SetThingLight(")));
        QVERIFY(!verbHover.value("value").toString().contains(QLatin1String("```")));
    }
};

// No QApplication is made: these tests use no widgets, only a child process.
QTEST_GUILESS_MAIN(TestLspLanguage)
#include "tst_lsp_language.moc"
