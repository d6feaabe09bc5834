/*
 * Tests inlay hints, semantic tokens, folding ranges, document highlights and selection ranges for
 * cogs. Most tests build an lsp::TextDocument, call the feature function directly and render its
 * JSON answer into short strings with the helpers in the anonymous namespace, so that expectations
 * read as text. DoorCog is the shared fixture, and its trailing comments give each line's number.
 * One test runs every cog under the test data folder, whole and cut short, through all features
 * and checks only the protocol's rules. The last test goes through a Client: it initializes with
 * folding limits, opens DoorCog, then sends each request, including malformed ones.
 */
#include "LspClient.h"

#include "lsp/DocumentHighlights.h"
#include "lsp/FoldingRanges.h"
#include "lsp/InlayHints.h"
#include "lsp/SelectionRanges.h"
#include "lsp/SemanticTokens.h"

#include <QFile>
#include <QtTest>

// What the server shows of a cog besides its findings: parameter names before arguments, the kind
// of each word, folds, the places of a name, and the ranges "expand selection" steps through.
namespace {

const QString DoorCog = QStringLiteral("# Door opener\n"                                                       // 0
                                       "# opens the door\n"                                                    // 1
                                       "symbols\n"                                                             // 2
                                       "message   activated\n"                                                 // 3
                                       "message   startup\n"                                                   // 4
                                       "thing     door                    linkid=1\n"                          // 5
                                       "sound     snd=accomplish1.wav     local\n"                             // 6
                                       "flex      delay=2.0               desc=pause\n"                        // 7
                                       "int       flags                   local\n"                             // 8
                                       "vector    sleep                   local\n"                             // 9
                                       "end\n"                                                                 // 10
                                       "code\n"                                                                // 11
                                       "startup:\n"                                                            // 12
                                       "    // set up\n"                                                       // 13
                                       "    // the door\n"                                                     // 14
                                       "    delay = 1.5;\n"                                                    // 15
                                       "    call open;\n"                                                      // 16
                                       "    return;\n"                                                         // 17
                                       "\n"                                                                    // 18
                                       "activated:\n"                                                          // 19
                                       "    if (GetSenderRef() == door) {\n"                                   // 20
                                       "        PlaySoundThing(snd, door, 1.0, -1, -1, flags);\n"              // 21
                                       "        Sleep(delay);\n"                                               // 22
                                       "    }\n"                                                               // 23
                                       "    return;\n"                                                         // 24
                                       "\n"                                                                    // 25
                                       "open:\n"                                                               // 26
                                       "    MoveToFrame(door, 1, VectorDist(GetThingPos(door), sleep) + 2);\n" // 27
                                       "    return;\n"                                                         // 28
                                       "end\n");                                                               // 29

QString cogWithCode(const QString& code)
{
    return QStringLiteral("symbols\nthing door\nend\ncode\nstart:\n") + code + QStringLiteral("\nend\n");
}

QStringList lines(const QString& text)
{
    // Only LF splits lines here, so CR LF texts must be turned into LF first, as the real-cog
    // tests do before decoding.
    return text.split(QLatin1Char('\n'));
}

// "label text": the hint's label and the argument's text up to the first comma or parenthesis.
QStringList renderHints(const QString& text, const QJsonArray& hints)
{
    const QStringList all = lines(text);
    QStringList rendered;
    for (const QJsonValue& value : hints) {
        const QJsonObject hint = value.toObject();
        const QJsonObject position = hint.value("position").toObject();
        // The argument is read from the hint's own position, so label "sound:" at "snd, door"
        // renders "sound: snd". With no comma or parenthesis left, indexOf gives -1 and left(-1)
        // keeps the rest of the line.
        const QString rest = all.value(position.value("line").toInt()).mid(position.value("character").toInt());
        const int end = int(rest.indexOf(QRegularExpression(QStringLiteral("[,()]"))));
        rendered.append(hint.value("label").toString() + QLatin1Char(' ') + rest.left(end).trimmed());
        // Kind 2 is the protocol's parameter hint. A hint of another kind, or without right
        // padding, adds an extra entry so that the comparison fails.
        if (hint.value("kind").toInt() != 2 || !hint.value("paddingRight").toBool())
            rendered.append(QStringLiteral("(not a padded parameter hint)"));
    }
    return rendered;
}

// One token in absolute line and character, rebuilt by decodeTokens from the relative encoding.
struct DecodedToken {
    int line = 0;
    int character = 0;
    int length = 0;
    QString rendered; // "text:type.modifier..."
};

// Each token is five integers: line delta, start delta, length, index into the legend's types, and
// a bit set over the legend's modifiers. The start delta is relative to the previous token only
// when the line delta is 0, so "message" at 3:0 followed by "activated" at 3:10 encodes the second
// as 0, 10.
QVector<DecodedToken> decodeTokens(const QString& text, const QJsonObject& tokens)
{
    const QJsonObject legend = lsp::semanticTokensLegend();
    const QJsonArray types = legend.value("tokenTypes").toArray();
    const QJsonArray modifiers = legend.value("tokenModifiers").toArray();
    const QJsonArray data = tokens.value("data").toArray();
    const QStringList all = lines(text);
    QVector<DecodedToken> decoded;
    int line = 0;
    int character = 0;
    // Starting from 0:0 means a range answer's first token must carry absolute coordinates; a
    // trailing group of fewer than five values is ignored.
    for (int i = 0; i + 4 < data.size(); i += 5) {
        const int deltaLine = data.at(i).toInt();
        line += deltaLine;
        character = deltaLine == 0 ? character + data.at(i + 1).toInt() : data.at(i + 1).toInt();
        const int length = data.at(i + 2).toInt();
        // The token's text is cut out of its line with the decoded start and length, so a wrong
        // count of columns shows up as wrong text in the expected strings.
        QString rendered =
            all.value(line).mid(character, length) + QLatin1Char(':') + types.at(data.at(i + 3).toInt()).toString();
        for (int bit = 0; bit < modifiers.size(); ++bit) {
            // Bit n of the fifth value names the legend's nth modifier, appended after the type in
            // legend order, as in "door:parameter.declaration".
            if (data.at(i + 4).toInt() & (1 << bit))
                rendered += QLatin1Char('.') + modifiers.at(bit).toString();
        }
        decoded.append(DecodedToken{line, character, length, rendered});
    }
    return decoded;
}

QStringList tokensOfLine(const QVector<DecodedToken>& tokens, int line)
{
    QStringList rendered;
    // Tokens keep the server's order, so expected lists follow the line from left to right.
    for (const DecodedToken& token : tokens) {
        if (token.line == line)
            rendered.append(token.rendered);
    }
    return rendered;
}

QString textOf(const lsp::TextDocument& document, const QJsonObject& range)
{
    // Both ends go through the document's offsetAt, so a range is read with the same line-break
    // rules the server uses.
    const auto offset = [&document](const QJsonObject& position) {
        return document.offsetAt(lsp::Position{position.value("line").toInt(), position.value("character").toInt()});
    };
    const int start = offset(range.value("start").toObject());
    return document.text().mid(start, offset(range.value("end").toObject()) - start);
}

int offsetOf(const QString& text, const QString& marked)
{
    // "|" in the marked copy shows the offset.
    const int at = int(marked.indexOf(QLatin1Char('|')));
    // Q_ASSERT is compiled out in release builds; there a missing match would yield -1 plus the
    // bar's index.
    Q_ASSERT(at >= 0 && text.indexOf(QString(marked).remove(at, 1)) >= 0);
    return int(text.indexOf(QString(marked).remove(at, 1))) + at;
}

}

class TestLspTokens : public QObject {
    Q_OBJECT

private slots:
    void inlayHintsNameArguments_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("game");
        QTest::addColumn<QStringList>("hints");
        // The game is stored as an int column and turned back into coglang::Game in the test.
        const int jk = int(coglang::Game::JediKnight);
        const int mots = int(coglang::Game::MysteriesOfTheSith);
        QTest::newRow("each argument, the type left out of the name")
            << "PlaySoundThing(snd, door, 1.0, -1, -1, 0x10);" << jk
            << QStringList{"sound: snd", "thing: door", "volume: 1.0", "min_dist: -1", "max_dist: -1", "flags: 0x10"};
        // "Sound", "volume" and "FLAGS" equal their parameter names apart from case, so only the
        // other three arguments get hints.
        QTest::newRow("not where the argument is the parameter's name, in any case")
            << "PlaySoundThing(Sound, door, volume, -1, -1, FLAGS);" << jk
            << QStringList{"thing: door", "min_dist: -1", "max_dist: -1"};
        // Rendering stops at the first parenthesis, so an argument that is itself a call shows as
        // its verb, as in "speed: VectorDist".
        QTest::newRow("nested calls, each its own")
            << "MoveToFrame(door, 1, VectorDist(GetThingPos(door), v) + 2);" << jk
            << QStringList{"thing: door", "frame: 1", "speed: VectorDist", "first_vec: GetThingPos", "second_vec: v"};
        // Sleep and GetThingHealth take a single parameter, so neither gets a hint.
        QTest::newRow("none for a single parameter") << "Sleep(2.0); x = GetThingHealth(door);" << jk << QStringList();
        QTest::newRow("none in comments and strings")
            << "// MoveToFrame(door, 1, 2)\nPrint(\"MoveToFrame(door, 1, 2)\");" << jk << QStringList();
        // The second parameter of this verb is named only by a type, so its hint reads "flex:".
        QTest::newRow("the engine's types where the table has no syntax")
            << "x = GetHeadLightIntensity(door, 1);" << jk << QStringList{"thing: door", "flex: 1"};
        QTest::newRow("an argument spread over lines")
            << "SetThingLight(door,\n    0.5,\n    2);" << jk << QStringList{"thing: door", "light: 0.5", "delay: 2"};
        // The empty argument gets no hint but still takes its parameter's place, so 2 is named
        // delay, not light.
        QTest::newRow("missing arguments are passed over")
            << "SetThingLight(door, , 2);" << jk << QStringList{"thing: door", "delay: 2"};
        // The first call lacks its closing parenthesis, so its hints stop at the line break and
        // the next call is read on its own.
        QTest::newRow("a call left open ends with its statement")
            << "SetThingLight(door, 1\nSetThingLight(door, 2, 3);" << jk
            << QStringList{"thing: door", "light: 1", "thing: door", "light: 2", "delay: 3"};
        // The same call gives hints only when the game is MysteriesOfTheSith.
        QTest::newRow("expansion verbs only in the expansion's cogs")
            << "AISetInterest(door, door2);" << jk << QStringList();
        QTest::newRow("expansion verb") << "AISetInterest(door, door2);" << mots
                                        << QStringList{"thing: door", "thing: door2"};
        // A called name that is no verb gets no hints.
        QTest::newRow("not a verb") << "MyThing(door, 1);" << jk << QStringList();
    }
    void inlayHintsNameArguments()
    {
        QFETCH(QString, code);
        QFETCH(int, game);
        QFETCH(QStringList, hints);
        const QString text = cogWithCode(code);
        const lsp::TextDocument document(text, 1);
        // The range from 0 to the text's size asks for hints over the whole cog.
        const QJsonArray answer = lsp::inlayHints(document, coglang::Game(game), 0, int(text.size())).toArray();
        QCOMPARE(renderHints(text, answer), hints);
    }

    void inlayHintsOnlyInTheRange()
    {
        const lsp::TextDocument document(DoorCog, 1);
        const int from = offsetOf(DoorCog, "PlaySoundThing(snd, |door");
        const int to = offsetOf(DoorCog, "1.0, |-1, -1");
        QCOMPARE(renderHints(DoorCog, lsp::inlayHints(document, coglang::Game::JediKnight, from, to).toArray()),
            QStringList({"thing: door", "volume: 1.0", "min_dist: -1"}));
    }

    void semanticTokensSayWhatEachWordIs_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("tokens");
        // Line numbers are those in DoorCog's trailing comments.
        QTest::newRow("comment before the symbols") << 0 << QStringList{"# Door opener:comment"};
        QTest::newRow("section") << 2 << QStringList{"symbols:keyword"};
        QTest::newRow("message") << 3 << QStringList{"message:type", "activated:event.declaration"};
        QTest::newRow("thing with a link")
            << 5 << QStringList{"thing:type", "door:parameter.declaration", "linkid:property", "1:number"};
        // The default after "snd=" is a string token, and "local" is a keyword.
        QTest::newRow("resource with a default, local")
            << 6 << QStringList{"sound:type", "snd:parameter.declaration", "accomplish1.wav:string", "local:keyword"};
        QTest::newRow("value with a description")
            << 7
            << QStringList{"flex:type", "delay:variable.declaration", "2.0:number", "desc:property", "pause:string"};
        QTest::newRow("handler label") << 12 << QStringList{"startup:event.declaration"};
        QTest::newRow("comment in code") << 13 << QStringList{"// set up:comment"};
        QTest::newRow("assignment") << 15 << QStringList{"delay:variable", "1.5:number"};
        QTest::newRow("call of a label") << 16 << QStringList{"call:keyword", "open:function"};
        QTest::newRow("verbs and symbols")
            << 20 << QStringList{"if:keyword", "GetSenderRef:function.defaultLibrary", "door:parameter"};
        QTest::newRow("a verb called though a symbol hides it")
            << 22 << QStringList{"Sleep:function.defaultLibrary", "delay:variable"};
        QTest::newRow("label") << 26 << QStringList{"open:function.declaration"};
        QTest::newRow("end") << 29 << QStringList{"end:keyword"};
    }
    void semanticTokensSayWhatEachWordIs()
    {
        QFETCH(int, line);
        QFETCH(QStringList, tokens);
        const lsp::TextDocument document(DoorCog, 1);
        const QVector<DecodedToken> decoded =
            decodeTokens(DoorCog, lsp::semanticTokens(document, coglang::Game::JediKnight));
        QCOMPARE(tokensOfLine(decoded, line), tokens);
    }

    void semanticTokensOfExpansionVerbsAndStrings()
    {
        const QString text = cogWithCode("AISetInterest(door, door);\nPrint(\"two\nlines\");\nglobal3 = x;");
        const lsp::TextDocument document(text, 1);
        QVector<DecodedToken> decoded =
            decodeTokens(text, lsp::semanticTokens(document, coglang::Game::MysteriesOfTheSith));
        // An expansion verb carries the expansionOnly modifier on top of defaultLibrary.
        QCOMPARE(tokensOfLine(decoded, 5).first(), "AISetInterest:function.defaultLibrary.expansionOnly");
        // A string over two lines is a token on each, as the protocol wants tokens on one line.
        QCOMPARE(tokensOfLine(decoded, 6), QStringList({"Print:function.defaultLibrary", "\"two:string"}));
        QCOMPARE(tokensOfLine(decoded, 7).first(), "lines\":string");
        // global3 has no declaration in this cog and is still a variable, like x.
        QCOMPARE(tokensOfLine(decoded, 8), QStringList({"global3:variable", "x:variable"}));
        // In a Jedi Knight cog the expansion's verb is no verb.
        decoded = decodeTokens(text, lsp::semanticTokens(document, coglang::Game::JediKnight));
        QVERIFY(!tokensOfLine(decoded, 5).first().startsWith("AISetInterest:function"));
    }

    void semanticTokensOfARange()
    {
        const lsp::TextDocument document(DoorCog, 1);
        const QVector<DecodedToken> full =
            decodeTokens(DoorCog, lsp::semanticTokens(document, coglang::Game::JediKnight));
        const int from = offsetOf(DoorCog, "|activated:\n");
        const int to = offsetOf(DoorCog, "Sleep(de|lay");
        const QVector<DecodedToken> part =
            decodeTokens(DoorCog, lsp::semanticTokens(document, coglang::Game::JediKnight, from, to));
        QStringList expected;
        for (const DecodedToken& token : full) {
            if (token.line >= 19 && (token.line < 22 || (token.line == 22 && token.character < 16)))
                expected.append(QString::number(token.line) + QLatin1Char(' ') + token.rendered);
        }
        QStringList got;
        for (const DecodedToken& token : part)
            got.append(QString::number(token.line) + QLatin1Char(' ') + token.rendered);
        QCOMPARE(got, expected);
        QCOMPARE(got.last(), "22 delay:variable");
    }

    void semanticTokensOfARealCog()
    {
        QFile file(QStringLiteral(MIRLET_TEST_DATA "/cogs/00_gravswitch.cog"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines of this file end in CR LF; the server gets the text as read, while decoding uses
        // LF-joined text so that line indices match.
        const QString text = QString::fromLatin1(file.readAll());
        const lsp::TextDocument document(text, 1);
        const QVector<DecodedToken> decoded = decodeTokens(text.split(QStringLiteral("\r\n")).join(QLatin1Char('\n')),
            lsp::semanticTokens(document, coglang::Game::JediKnight));
        QCOMPARE(tokensOfLine(decoded, 0), QStringList({"# Jedi Knight Cog Script:comment"}));
        QCOMPARE(tokensOfLine(decoded, 15), QStringList({"message:type", "activated:event.declaration"}));
        QCOMPARE(
            tokensOfLine(decoded, 17), QStringList({"flex:type", "number1:variable.declaration", "local:keyword"}));
        QCOMPARE(tokensOfLine(decoded, 19), QStringList({"thing:type", "console:parameter.declaration"}));
        QCOMPARE(tokensOfLine(decoded, 29), QStringList({"activated:event.declaration"}));
        QCOMPARE(tokensOfLine(decoded, 32),
            QStringList({"PlaySoundGlobal:function.defaultLibrary", "gravalarm:parameter", "1.0:number", "0.0:number",
                "0x10000:number"}));
        QCOMPARE(tokensOfLine(decoded, 36),
            QStringList({"print:function.defaultLibrary", "\"Gravity Level: normal\":string"}));
        // Sorted, single-line, inside their lines.
        const QStringList all = text.split(QStringLiteral("\r\n"));
        // Each token must start on a later line or at or after the previous token's end, so tokens
        // are sorted and never overlap. The next loop keeps each token within its line, whose
        // length excludes the CR.
        for (int i = 1; i < decoded.size(); ++i) {
            QVERIFY(decoded.at(i).line > decoded.at(i - 1).line
                || decoded.at(i).character >= decoded.at(i - 1).character + decoded.at(i - 1).length);
        }
        for (const DecodedToken& token : decoded)
            QVERIFY(token.character + token.length <= all.at(token.line).size());
    }

    void semanticTokensCountUtf16Units()
    {
        // A character outside the Basic Multilingual Plane takes two units.
        const QString text = cogWithCode(QStringLiteral("Print(\"\U0001F600\"); x = 1;"));
        const lsp::TextDocument document(text, 1);
        const QVector<DecodedToken> decoded =
            decodeTokens(text, lsp::semanticTokens(document, coglang::Game::JediKnight));
        // The emoji is two UTF-16 units, so the string token is four units long and x starts at
        // 13. QString::mid counts units, so a server counting code points would render a different
        // text.
        QCOMPARE(tokensOfLine(decoded, 5),
            QStringList(
                {"Print:function.defaultLibrary", QStringLiteral("\"\U0001F600\":string"), "x:variable", "1:number"}));
    }

    void foldingRanges_data()
    {
        QTest::addColumn<bool>("lineFoldingOnly");
        QTest::addColumn<int>("rangeLimit");
        QTest::addColumn<QStringList>("folds");
        const QStringList all{
            "0-1 comment", "2-10 region", "12-17 region", "13-14 comment", "19-24 region", "26-28 region"};
        QTest::newRow("lines only") << true << -1 << all;
        // Against a limit of four, the six folds lose the two comments. At a limit of two, only
        // the earliest two regions remain, and -1 keeps every fold.
        QTest::newRow("comments left out past the limit")
            << true << 4 << QStringList{"2-10 region", "12-17 region", "19-24 region", "26-28 region"};
        QTest::newRow("limit below the handlers") << true << 2 << QStringList{"2-10 region", "12-17 region"};
    }
    void foldingRanges()
    {
        QFETCH(bool, lineFoldingOnly);
        QFETCH(int, rangeLimit);
        QFETCH(QStringList, folds);
        const lsp::TextDocument document(DoorCog, 1);
        const QJsonArray ranges =
            lsp::foldingRanges(document, lsp::FoldingClient{lineFoldingOnly, rangeLimit}).toArray();
        QStringList rendered;
        for (const QJsonValue& value : ranges) {
            const QJsonObject range = value.toObject();
            // With lineFoldingOnly set, the answer must carry no character fields.
            QVERIFY(!range.contains("startCharacter") && !range.contains("endCharacter"));
            rendered.append(QStringLiteral("%1-%2 %3")
                                .arg(range.value("startLine").toInt())
                                .arg(range.value("endLine").toInt())
                                .arg(range.value("kind").toString()));
        }
        QCOMPARE(rendered, folds);
    }

    void foldingKeepsTheFirstLineWhole()
    {
        // Where the client folds characters too, a handler folds after its label's line.
        const lsp::TextDocument document(DoorCog, 1);
        // A default FoldingClient allows character folding and drops no fold, so index 2 is the
        // startup handler. It starts at 8, just after "startup:", and ends at 11, the end of "
        // return;".
        const QJsonArray ranges = lsp::foldingRanges(document, lsp::FoldingClient{}).toArray();
        const QJsonObject handler = ranges.at(2).toObject();
        QCOMPARE(handler.value("startLine").toInt(), 12);
        QCOMPARE(handler.value("startCharacter").toInt(), 8);
        QCOMPARE(handler.value("endCharacter").toInt(), 11);
    }

    void foldingOfBrokenCogs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("folds");
        // The symbols section folds to its last non-blank line before code. Without a closing end,
        // the handler runs to its return and keeps the blank line inside it.
        QTest::newRow("no end of the symbols") << "symbols\nthing a\n\ncode\nx:\n  return;\nend\n"
                                               << QStringList{"0-1 region", "4-5 region"};
        QTest::newRow("no end of the code") << "symbols\nend\ncode\nx:\n  a = 1;\n\n  return;\n\n"
                                            << QStringList{"0-1 region", "3-6 region"};
        // Labels and statement on one line leave no handler spanning two lines, so only the
        // symbols fold remains.
        QTest::newRow("labels on one line") << "symbols\nend\ncode\nx: y: return;\nend\n" << QStringList{"0-1 region"};
        QTest::newRow("nothing") << "" << QStringList();
    }
    void foldingOfBrokenCogs()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, folds);
        const lsp::TextDocument document(text, 1);
        QStringList rendered;
        for (const QJsonValue& value : lsp::foldingRanges(document, lsp::FoldingClient{true, -1}).toArray()) {
            const QJsonObject range = value.toObject();
            rendered.append(QStringLiteral("%1-%2 %3")
                                .arg(range.value("startLine").toInt())
                                .arg(range.value("endLine").toInt())
                                .arg(range.value("kind").toString()));
        }
        QCOMPARE(rendered, folds);
    }

    void documentHighlights_data()
    {
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QStringList>("highlights");
        QTest::newRow("symbol from a use") << "Sleep(de|lay)" << QStringList{"7:10 write", "15:4 write", "22:14 read"};
        QTest::newRow("symbol from its declaration")
            << "thing     do|or" << QStringList{"5:10 write", "20:26 read", "21:28 read", "27:16 read", "27:48 read"};
        QTest::newRow("label and its call") << "call op|en" << QStringList{"16:9 read", "26:0 write"};
        // A cursor right after a name, before the closing parenthesis, still finds flags.
        QTest::newRow("cursor just after the name") << "flags|)" << QStringList{"8:10 write", "21:47 read"};
        // A keyword, a number or a comment gives no entries, and the real-cog test requires that
        // answer to be null rather than an empty array.
        QTest::newRow("keyword") << "i|f (" << QStringList();
        QTest::newRow("number") << "1.|5" << QStringList();
        QTest::newRow("comment") << "set| up" << QStringList();
    }
    void documentHighlights()
    {
        QFETCH(QString, cursor);
        QFETCH(QStringList, highlights);
        const lsp::TextDocument document(DoorCog, 1);
        const QJsonValue answer = lsp::documentHighlights(document, offsetOf(DoorCog, cursor));
        QStringList rendered;
        for (const QJsonValue& value : answer.toArray()) {
            const QJsonObject start = value.toObject().value("range").toObject().value("start").toObject();
            rendered.append(QStringLiteral("%1:%2 %3")
                                .arg(start.value("line").toInt())
                                .arg(start.value("character").toInt())
                                .arg(value.toObject().value("kind").toInt() == 3 ? "write" : "read"));
        }
        QCOMPARE(rendered, highlights);
    }

    void selectionRanges_data()
    {
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QStringList>("chain");
        // The activated handler ends at the end of its last "    return;", with the 1 subtracted
        // dropping that line's LF; code is everything from "code" minus the final LF.
        const QString activated = DoorCog.mid(offsetOf(DoorCog, "|activated:\n"),
            offsetOf(DoorCog, "    return;\n|\nopen:") - 1 - offsetOf(DoorCog, "|activated:\n"));
        const QString code = DoorCog.mid(offsetOf(DoorCog, "|code\n")).chopped(1);
        const QString block = QStringLiteral("{\n        PlaySoundThing(snd, door, 1.0, -1, -1, flags);\n"
                                             "        Sleep(delay);\n    }");
        // Going outward: the argument, the argument list without parentheses, the call, the
        // statement with its semicolon, the braced block, the if statement, the handler, the code
        // section and the whole cog.
        QTest::newRow("argument of a call in a block")
            << "PlaySoundThing(snd, do|or"
            << QStringList{"door", "snd, door, 1.0, -1, -1, flags", "PlaySoundThing(snd, door, 1.0, -1, -1, flags)",
                   "PlaySoundThing(snd, door, 1.0, -1, -1, flags);", block,
                   "if (GetSenderRef() == door) {" + block.mid(1), activated, code, DoorCog};
        // The list inside VectorDist and the sum with 2 are steps of their own before
        // MoveToFrame's arguments.
        QTest::newRow("nested call") << "GetThingPos(do|or)"
                                     << QStringList{"door", "GetThingPos(door)", "GetThingPos(door), sleep",
                                            "VectorDist(GetThingPos(door), sleep)",
                                            "VectorDist(GetThingPos(door), sleep) + 2",
                                            "door, 1, VectorDist(GetThingPos(door), sleep) + 2",
                                            "MoveToFrame(door, 1, VectorDist(GetThingPos(door), sleep) + 2)",
                                            "MoveToFrame(door, 1, VectorDist(GetThingPos(door), sleep) + 2);",
                                            DoorCog.mid(offsetOf(DoorCog, "|open:\n"),
                                                offsetOf(DoorCog, "    return;|\nend\n")
                                                    - offsetOf(DoorCog, "|open:\n")),
                                            code, DoorCog};
        // A declaration widens to its line, then to the symbols section through its closing end.
        QTest::newRow("declaration") << "thing     do|or"
                                     << QStringList{"door", "thing     door                    linkid=1",
                                            DoorCog.mid(offsetOf(DoorCog, "|symbols\n"),
                                                offsetOf(DoorCog, "end|\ncode") - offsetOf(DoorCog, "|symbols\n")),
                                            DoorCog};
        // A comment before the symbols has only its own line and then the whole cog.
        QTest::newRow("before the symbols") << "Door| opener" << QStringList{"# Door opener", DoorCog};
    }
    void selectionRanges()
    {
        QFETCH(QString, cursor);
        QFETCH(QStringList, chain);
        const lsp::TextDocument document(DoorCog, 1);
        const QJsonArray answer = lsp::selectionRanges(document, {offsetOf(DoorCog, cursor)}).toArray();
        QCOMPARE(answer.size(), 1);
        QStringList texts;
        // Parent links are followed until value("parent") yields an empty object, which ends the
        // chain at the outermost range.
        for (QJsonObject range = answer.at(0).toObject(); !range.isEmpty(); range = range.value("parent").toObject())
            texts.append(textOf(document, range.value("range").toObject()));
        QCOMPARE(texts, chain);
    }

    // Every real cog, whole and cut short at places where the reading changes (inside a string, a
    // call, the symbols section): each answer keeps the protocol's rules.
    void answersKeepTheRulesOnRealCogs()
    {
        const QDir folder(QStringLiteral(MIRLET_TEST_DATA "/cogs"));
        const QStringList names = folder.entryList({QStringLiteral("*.cog")}, QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString whole = QString::fromLatin1(file.readAll());
            // The cuts at two thirds and one third leave a cog broken at an arbitrary place, which
            // every feature must still answer within the rules.
            for (const int cut : {int(whole.size()), int(whole.size()) * 2 / 3, int(whole.size()) / 3}) {
                const lsp::TextDocument document(whole.left(cut), 1);
                const QString& text = document.text();
                // Lines are split on all three kinds of line break, as the document counts them,
                // and the tokens are decoded against the LF-joined text.
                const QStringList all = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
                const QVector<DecodedToken> tokens = decodeTokens(
                    all.join(QLatin1Char('\n')), lsp::semanticTokens(document, coglang::Game::MysteriesOfTheSith));
                for (int i = 0; i < tokens.size(); ++i) {
                    const DecodedToken& token = tokens.at(i);
                    // Every token must have positive length, fit inside its line, and start at or
                    // after the end of the one before.
                    QVERIFY2(token.length > 0 && token.character + token.length <= all.value(token.line).size(),
                        qPrintable(name));
                    QVERIFY2(i == 0 || token.line > tokens.at(i - 1).line
                            || token.character >= tokens.at(i - 1).character + tokens.at(i - 1).length,
                        qPrintable(name));
                }
                for (const QJsonValue& fold : lsp::foldingRanges(document, lsp::FoldingClient{}).toArray()) {
                    // A fold must span more than one line and end on a line that exists.
                    QVERIFY2(fold["endLine"].toInt() > fold["startLine"].toInt(), qPrintable(name));
                    QVERIFY2(fold["endLine"].toInt() < all.size(), qPrintable(name));
                }
                QVector<int> offsets;
                // Offsets a client can name: none between the two characters of a CR LF.
                for (int offset = 0; offset <= text.size(); offset += 11)
                    offsets.append(document.offsetAt(document.positionAt(offset)));
                const QJsonArray selections = lsp::selectionRanges(document, offsets).toArray();
                // One selection chain comes back per position, in the order asked.
                QCOMPARE(selections.size(), offsets.size());
                for (int i = 0; i < offsets.size(); ++i) {
                    int start = offsets.at(i);
                    int end = offsets.at(i);
                    for (QJsonObject range = selections.at(i).toObject(); !range.isEmpty();
                         range = range.value("parent").toObject()) {
                        const QJsonObject bounds = range.value("range").toObject();
                        const auto offset = [&document](const QJsonValue& position) {
                            return document.offsetAt(
                                lsp::Position{position["line"].toInt(), position["character"].toInt()});
                        };
                        const int outerStart = offset(bounds["start"]);
                        const int outerEnd = offset(bounds["end"]);
                        // Walking outward, each range must contain the previous one, or the cursor
                        // at first. It must also be strictly larger, unless the previous range was
                        // empty.
                        QVERIFY2(outerStart <= start && outerEnd >= end
                                && (outerStart < start || outerEnd > end || start == end),
                            qPrintable(QStringLiteral("%1 at %2").arg(name).arg(offsets.at(i))));
                        start = outerStart;
                        end = outerEnd;
                    }
                    // The outermost range must cover the whole text.
                    QCOMPARE(end - start, int(text.size()));
                    // A name's places hold the name asked about (each call reads the whole cog: a sample).
                    if (i % 4 != 0)
                        continue;
                    const QJsonValue highlights = lsp::documentHighlights(document, offsets.at(i));
                    // A name gives at least its own place, so an empty array is never accepted; no
                    // name gives null.
                    QVERIFY(highlights.isNull() || !highlights.toArray().isEmpty());
                }
                const QJsonArray hints =
                    lsp::inlayHints(document, coglang::Game::MysteriesOfTheSith, 0, int(text.size())).toArray();
                // Each hint label is a parameter name followed by a colon, so a lone colon fails.
                for (const QJsonValue& hint : hints)
                    QVERIFY2(hint["label"].toString().endsWith(QLatin1Char(':')) && hint["label"].toString().size() > 1,
                        qPrintable(name));
            }
        }
    }

    void servedOverTheProtocol()
    {
        Client client;
        // The client announces line-only folding with a limit of two, which the later foldingRange
        // request must obey.
        const QJsonObject initialized = client.response(client.sendRequest(QStringLiteral("initialize"),
            QJsonObject{{"processId", QJsonValue::Null},
                {"capabilities",
                    QJsonObject{{"textDocument",
                        QJsonObject{{"foldingRange", QJsonObject{{"lineFoldingOnly", true}, {"rangeLimit", 2}}}}}}}}));
        client.notify(QStringLiteral("initialized"), QJsonObject());
        const QJsonObject capabilities = initialized.value("result").toObject().value("capabilities").toObject();
        QCOMPARE(capabilities.value("inlayHintProvider").toBool(), true);
        QCOMPARE(capabilities.value("foldingRangeProvider").toBool(), true);
        QCOMPARE(capabilities.value("documentHighlightProvider").toBool(), true);
        QCOMPARE(capabilities.value("selectionRangeProvider").toBool(), true);
        const QJsonObject tokensProvider = capabilities.value("semanticTokensProvider").toObject();
        // The announced legend must equal the one decodeTokens reads, or protocol answers would
        // decode into wrong types and modifiers.
        QCOMPARE(tokensProvider.value("legend").toObject(), lsp::semanticTokensLegend());
        QVERIFY(tokensProvider.value("full").toBool() && tokensProvider.value("range").toBool());

        client.open(DoorCog);
        const QJsonObject document{{"uri", Uri}};
        const QJsonObject wholeText{{"start", position(0, 0)}, {"end", position(30, 0)}};
        const QJsonArray hints = client
                                     .request(QStringLiteral("textDocument/inlayHint"),
                                         QJsonObject{{"textDocument", document}, {"range", wholeText}})
                                     .toArray();
        QCOMPARE(labelsOf(hints).first(), "sound:");
        // Ten hints: five on PlaySoundThing, where flags matches its parameter and gets none, and
        // five on the MoveToFrame line. Sleep has one parameter and gets none.
        QCOMPARE(renderHints(DoorCog, hints),
            QStringList({"sound: snd", "thing: door", "volume: 1.0", "min_dist: -1", "max_dist: -1", "thing: door",
                "frame: 1", "speed: VectorDist", "first_vec: GetThingPos", "second_vec: sleep"}));
        const QVector<DecodedToken> tokens = decodeTokens(DoorCog,
            client.request(QStringLiteral("textDocument/semanticTokens/full"), QJsonObject{{"textDocument", document}})
                .toObject());
        QCOMPARE(tokensOfLine(tokens, 3), QStringList({"message:type", "activated:event.declaration"}));
        const QVector<DecodedToken> part = decodeTokens(DoorCog,
            client
                .request(QStringLiteral("textDocument/semanticTokens/range"),
                    QJsonObject{{"textDocument", document}, {"range", range(16, 0, 20)}})
                .toObject());
        QCOMPARE(tokensOfLine(part, 16), QStringList({"call:keyword", "open:function"}));
        QCOMPARE(part.size(), 2);
        // The client's folding limits.
        const QJsonArray folds =
            client.request(QStringLiteral("textDocument/foldingRange"), QJsonObject{{"textDocument", document}})
                .toArray();
        // Two folds, as limited at initialize, without character fields.
        QCOMPARE(folds.size(), 2);
        QVERIFY(!folds.at(0).toObject().contains("startCharacter"));
        QCOMPARE(client.request(QStringLiteral("textDocument/documentHighlight"), at(16, 10)).toArray().size(), 2);
        const QJsonArray selections = client
                                          .request(QStringLiteral("textDocument/selectionRange"),
                                              QJsonObject{{"textDocument", document},
                                                  {"positions", QJsonArray{position(16, 10), position(5, 11)}}})
                                          .toArray();
        QCOMPARE(selections.size(), 2);
        QCOMPARE(selections.at(1).toObject().value("range").toObject(), range(5, 10, 14));

        // Requests without what they need are refused, and the server goes on.
        for (const QJsonObject& params :
            {QJsonObject{{"textDocument", document}}, QJsonObject{{"textDocument", document}, {"range", 3}},
                QJsonObject{{"textDocument", document}, {"range", QJsonObject{{"start", position(0, 0)}}}}}) {
            for (const char* method : {"textDocument/inlayHint", "textDocument/semanticTokens/range"}) {
                const QJsonObject refused = client.response(client.sendRequest(QLatin1String(method), params));
                // -32602 is JSON-RPC's invalid-params code. A missing range, a range that is a
                // number and a range without an end are refused by both requests, and later
                // requests are still answered.
                QCOMPARE(refused.value("error").toObject().value("code").toInt(), -32602);
            }
        }
        // A missing positions value, an array holding a number, and a string are each refused.
        for (const QJsonValue& positions : {QJsonValue(), QJsonValue(QJsonArray{7}), QJsonValue("x")}) {
            const QJsonObject refused =
                client.response(client.sendRequest(QStringLiteral("textDocument/selectionRange"),
                    QJsonObject{{"textDocument", document}, {"positions", positions}}));
            QCOMPARE(refused.value("error").toObject().value("code").toInt(), -32602);
        }
        // Positions far outside the text stand at its ends.
        const QJsonObject far{{"textDocument", document},
            {"range", QJsonObject{{"start", position(-5, -5)}, {"end", position(2000000000, 2000000000)}}}};
        // Clamped to the text's ends, this range covers the whole cog: the same ten hints, and
        // range tokens equal to the full answer.
        QCOMPARE(client.request(QStringLiteral("textDocument/inlayHint"), far).toArray().size(), 10);
        QCOMPARE(client.request(QStringLiteral("textDocument/semanticTokens/range"), far).toObject(),
            client.request(QStringLiteral("textDocument/semanticTokens/full"), QJsonObject{{"textDocument", document}})
                .toObject());
    }
};

QTEST_GUILESS_MAIN(TestLspTokens)
#include "tst_lsp_tokens.moc"
