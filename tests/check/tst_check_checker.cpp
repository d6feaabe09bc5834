/*
 * Tests the cog checker through Qt Test. Each data function builds cog texts, mostly with the
 * small builders in the anonymous namespace. Its paired slot runs checkCog on those texts and
 * compares the findings' places, kinds, message words or severity words with the expected list.
 * Other slots cover the game named in header remarks, texts that must give no finding at all, the
 * single finding for nesting too deep, and empty, random and mutated texts. The robustness slots
 * share verifyWellFormed, which checks each finding's range, line, column and fix against the
 * text, and lexAndProbe, which runs the line lexer and callContextAt over the same text. The last
 * slot checks the text normalised by CheckedText and maps every finding back to the original line
 * breaks through TextPositions.
 */
#include "check/CallContext.h"
#include "check/CogChecker.h"
#include "check/CogLayout.h"
#include "check/CogLexer.h"
#include "check/CogNames.h"
#include "check/GameDetection.h"
#include "check/TextPositions.h"

#include <QFile>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QTest>

using namespace coglang;

// Lets GameChoice be stored in a QVariant, which QTest::addColumn<GameChoice> and QFETCH in
// gameChoice need to hold and read that column.
Q_DECLARE_METATYPE(coglang::GameChoice)

namespace {

// Turns a FindingKind into its enumerator name from Qt's meta-object data, so expected strings
// spell kinds as in the source: FindingKind::UnknownVerb gives "UnknownVerb". QMetaEnum::fromType
// only compiles when FindingKind is registered with the meta-object system.
QString kindName(FindingKind kind)
{
    return QString::fromLatin1(QMetaEnum::fromType<FindingKind>().valueToKey(int(kind)));
}

// A cog whose code section starts on line 7; a, b and c are declared.
QString inCode(const QString& code)
{
    return QStringLiteral("symbols\nint a local\nint b local\nint c local\nend\ncode\n") + code
        + QStringLiteral("\nend\n");
}

// Concatenates piece the given number of times: repeated("(", 3) gives "(((", and zero times gives
// an empty string. The data functions use it for texts up to hundreds of thousands of characters.
QString repeated(const QString& piece, int times)
{
    QString text;
    // Reserving the final size first stops the loop from reallocating as the text grows, which
    // matters for the 100000-fold repeats in the robustness rows.
    text.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A cog with the given declaration lines and code.
QString cogWith(const QStringList& declarations, const QString& code)
{
    // The declarations sit between symbols and end, one per line, so declaration i (counting from
    // 0) is on line i + 2, and with n declarations the code starts on line n + 4. An empty list
    // still leaves one blank line inside the symbols section.
    return QStringLiteral("symbols\n") + declarations.join(QLatin1Char('\n')) + QStringLiteral("\nend\ncode\n") + code
        + QStringLiteral("\nend\n");
}

// count declarations "type prefix0 extension", "type prefix1 extension", ...
QStringList numberedDeclarations(const QString& type, const QString& prefix, int count, const QString& extension = {})
{
    QStringList lines;
    // The first arg fills %1 and %2 with type and prefix, the next %3 with the number and the last
    // %4 with extension. trimmed drops the blank left by an empty extension, so ("thing", "t", 2)
    // gives "thing t0" and "thing t1", and ("int", "i", 1, "local") gives "int i0 local".
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("%1 %2%3 %4").arg(type, prefix).arg(i).arg(extension).trimmed());
    return lines;
}

// count lines "message name" with names of the engine, repeated when needed.
QStringList messageLines(int count)
{
    // Takes the base game's message names. Index i % names.size() wraps, so asking for more lines
    // than there are names repeats names from the start; the limit rows rely on such repeats.
    const QStringList names = messageNames(Origin::JediKnight);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("message ") + names.at(i % names.size()));
    return lines;
}

// Properties every result must have, whatever the text.
void verifyWellFormed(const QString& text, const QVector<Finding>& findings)
{
    // Findings must come in text order. Equal offsets are allowed, as two findings can share a
    // place: the empty code section without end reports both at 3:4.
    int previousOffset = 0;
    int syntaxErrors = 0;
    for (const Finding& finding : findings) {
        QVERIFY(finding.offset >= previousOffset);
        previousOffset = finding.offset;
        // Each finding marks at least one character and ends inside the text, so it can be
        // underlined. On an empty text no finding can pass this, so the checker must give none
        // there.
        QVERIFY(finding.length >= 1);
        QVERIFY(finding.offset + finding.length <= text.size());
        // Lines break as in the editor: at CR LF, LF and a lone CR.
        int line = 1;
        // Counts line breaks before the offset from the start of the text each time, apart from
        // the checker's own counting. In "a\r\nb\rc" the c at offset 5 is at 3:1: the CR LF pair
        // counts once, at its LF, and the lone CR counts by itself.
        int lineStart = 0;
        for (int i = 0; i < finding.offset; ++i) {
            // A CR followed by LF is not counted, so the LF alone ends that line. The bound check
            // makes a CR that is the text's last character count as a lone CR.
            const bool pairedCr =
                text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
            if (text.at(i) == QLatin1Char('\n') || (text.at(i) == QLatin1Char('\r') && !pairedCr)) {
                ++line;
                lineStart = i + 1;
            }
        }
        // Lines and columns are 1-based, and the column counts UTF-16 units from the start of the
        // line, as QString positions do.
        QCOMPARE(finding.line, line);
        QCOMPARE(finding.column, finding.offset - lineStart + 1);
        QVERIFY(!finding.message.isEmpty());
        // A fix is optional. When one is present, its range may have length zero but must lie
        // inside the text, and it needs a non-empty title to show.
        if (finding.fix) {
            QVERIFY(finding.fix->offset >= 0 && finding.fix->length >= 0);
            QVERIFY(finding.fix->offset + finding.fix->length <= text.size());
            QVERIFY(!finding.fix->title.isEmpty());
        }
        if (finding.kind == FindingKind::SyntaxError)
            ++syntaxErrors;
    }
    // At most one syntax error in any text, in line with reporting only the first error, where
    // parsing stops.
    QVERIFY(syntaxErrors <= 1);
}

// The lexer and the call context must take the same texts without failing.
void lexAndProbe(const QString& text)
{
    // Starts from initialLexState and hands each line the state the previous line ended in, so
    // strings and other constructs that span lines carry over. Splitting only at LF leaves any CR
    // inside a line, so the lexer must take stray CRs as well.
    int state = initialLexState;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const LexedLine lexed = lexCogLine(line, state);
        int previousEnd = 0;
        for (const LexToken& token : lexed.tokens) {
            // Tokens must be in order, must not overlap, must not be empty and must stay within
            // the line; gaps between tokens are allowed.
            QVERIFY(token.start >= previousEnd && token.length > 0 && token.start + token.length <= line.size());
            previousEnd = token.start + token.length;
        }
        state = lexed.endState;
    }
    // Probes the start, a third, the middle and the very end of the text, one past the last
    // character. The result is dropped, so the only check is that callContextAt returns. For an
    // empty text all four positions are 0.
    for (int position : {0, int(text.size()) / 3, int(text.size()) / 2, int(text.size())})
        callContextAt(text, position);
}

}

// Qt Test runs each private slot as one test. A slot with a _data companion runs once for each row
// the companion adds and reads that row's columns with QFETCH.
class TestCogChecker : public QObject {
    Q_OBJECT

private slots:
    void finding_data();
    void finding();
    void level_data();
    void level();
    void gameChoice_data();
    void gameChoice();
    void gameNamedInHeader_data();
    void gameNamedInHeader();
    void noFalseAlarm_data();
    void noFalseAlarm();
    void deepNestingStopsWithAFinding_data();
    void deepNestingStopsWithAFinding();
    void anyTextIsAccepted_data();
    void anyTextIsAccepted();
    // Has no data function: it makes its 300 mutated texts itself within one run.
    void mutatedRealCogsAreAccepted();
    void lineBreaksOfEveryKind_data();
    void lineBreaksOfEveryKind();
};

// Each row pairs a cog text with its findings in order. An entry has the form
// "line:column:Kind:words", where the words are only a fragment the message must contain, so a row
// pins the key phrase and leaves the rest of the message free.
void TestCogChecker::finding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // "line:column:Kind:words the message holds"

    // The line reader, before the code section.
    QTest::newRow("slashes before symbols") << "// my cog\nsymbols\nend\ncode\n;\nend\n"
                                            << QStringList{"1:1:TextBeforeSymbols:\"//\" starts no remark"};
    // Words on the first line are flagged at 1:1; the flags line after them adds no finding of its
    // own.
    QTest::newRow("words before symbols") << "my cog\nflags=0x240\nsymbols\nend\ncode\n;\nend\n"
                                          << QStringList{"1:1:TextBeforeSymbols:Only # or ; remarks"};
    // A single flags line is accepted, as in the remarks-and-flags row of noFalseAlarm_data; only
    // the second one is flagged, on its own line.
    QTest::newRow("second flags line") << "flags=0x240\nflags=0x40\nsymbols\nend\ncode\n;\nend\n"
                                       << QStringList{"2:1:TextBeforeSymbols:rejects the whole script"};
    // Between end and code the same remark rule holds as before symbols, reported with a kind of
    // its own.
    QTest::newRow("slashes between the sections") << "symbols\nend\n// code follows\ncode\n;\nend\n"
                                                  << QStringList{"3:1:TextBetweenSections:\"//\" starts no remark"};
    // With no symbols line, the finding sits on the last character of the text's only line. "#
    // only a remark" has 15 characters, so the place is 1:15, not the final newline.
    QTest::newRow("no symbols line") << "# only a remark\n" << QStringList{"1:15:NoSymbols:no \"symbols\" line"};
    // A misspelt section line gives one finding for the stray line and one for the missing
    // section, not one per declaration after it. NoSymbols lands at 6:3, the last character of the
    // final end.
    QTest::newRow("misspelt symbols line: no finding per declaration")
        << "symbol\nint a\nend\ncode\n;\nend\n"
        << QStringList{"1:1:TextBeforeSymbols:Only # or ; remarks", "6:3:NoSymbols:no \"symbols\" line"};
    QTest::newRow("misspelt code line: no finding per statement")
        << "symbols\nend\ncdoe\nSleep(1);\nend\n"
        << QStringList{"2:1:NoCode:No \"code\" line", "3:1:TextBetweenSections:Only # or ; remarks"};
    // A code line met inside the symbols section is flagged where it stands, as the place where
    // the section's end is missing.
    QTest::newRow("no end before code") << "symbols\nint a\ncode\na = 1;\nend\n"
                                        << QStringList{"3:1:MissingSymbolsEnd:no \"end\" before \"code\""};
    // When the text ends inside symbols, the finding points at the symbols line itself.
    QTest::newRow("no end of symbols") << "symbols\nint a\n" << QStringList{"1:1:MissingSymbolsEnd:has no \"end\""};
    // NoCode points at the end that closes symbols, the last line read.
    QTest::newRow("no code line") << "symbols\nend\n" << QStringList{"2:1:NoCode:No \"code\" line"};
    // A flags line with blanks around = gets its own kind, not the general finding for text before
    // symbols.
    QTest::newRow("blanks in the flags line") << "flags = 0x240\nsymbols\nend\ncode\n;\nend\n"
                                              << QStringList{"1:1:FlagsWithoutValue:without blanks"};

    // Syntax errors: only the first, where the engine stops.
    QTest::newRow("semicolon missing at a line end")
        << inCode("a = 1\nb = 2;") << QStringList{"8:1:SyntaxError:Missing \";\" at the end of line 7"};
    // Within one line, the finding sits on the token that needed a ; before it: "a = 1 " is six
    // characters, so b is at 7:7.
    QTest::newRow("semicolon missing in a line")
        << inCode("a = 1 b = 2;") << QStringList{"7:7:SyntaxError:Missing \";\" before \"b\""};
    QTest::newRow("semicolon missing before end")
        << inCode("a = 1") << QStringList{"8:1:SyntaxError:Missing \";\" at the end of line 7"};
    QTest::newRow("brace not closed") << inCode("{\n a = 1;")
                                      << QStringList{"9:1:SyntaxError:closes the \"{\" on line 7"};
    QTest::newRow("brace not opened") << inCode("a = 1;\n}")
                                      << QStringList{"8:1:SyntaxError:\"}\" without a matching \"{\""};
    // The unclosed parenthesis is reported at the ; in column 11, which ends the statement first.
    QTest::newRow("parenthesis not closed")
        << inCode("a = (1 + 2;") << QStringList{"7:11:SyntaxError:Missing \")\" for the \"(\" on line 7"};
    // The stray ) is marked where it stands, in column 10.
    QTest::newRow("parenthesis not opened")
        << inCode("a = 1 + 2);") << QStringList{"7:10:SyntaxError:\")\" without a matching \"(\""};
    // A label must be followed by a statement. In "{ a = 1; done: }" the } in column 16 comes
    // straight after done:, so it is flagged.
    QTest::newRow("label before a closing brace")
        << inCode("{ a = 1; done: }") << QStringList{"7:16:SyntaxError:Label \"done:\" must be followed"};
    QTest::newRow("label before end") << inCode("a = 1;\ndone:")
                                      << QStringList{"9:1:SyntaxError:Label \"done:\" must be followed"};
    // For an operator the language lacks, the finding marks the operator itself: column 2 in
    // "a++;", column 3 in "a += 1;", column 5 for the ~ in "a = ~b;".
    QTest::newRow("increment") << inCode("a++;") << QStringList{"7:2:SyntaxError:\"++\" does not exist"};
    QTest::newRow("decrement") << inCode("--a;") << QStringList{"7:1:SyntaxError:\"--\" does not exist"};
    QTest::newRow("compound assignment") << inCode("a += 1;") << QStringList{"7:3:SyntaxError:\"+=\" does not exist"};
    QTest::newRow("tilde") << inCode("a = ~b;") << QStringList{"7:5:SyntaxError:\"~\" does not exist"};
    QTest::newRow("conditional operator")
        << inCode("a = b ? 1 : 2;") << QStringList{"7:9:SyntaxError:\"?:\" does not exist"};
    // Keywords the language lacks are marked at the keyword: break in column 13, and continue in
    // column 11 of the next row.
    QTest::newRow("break") << inCode("while (a) { break; }")
                           << QStringList{"7:13:SyntaxError:\"break\" does not exist"};
    QTest::newRow("continue") << inCode("while (a) continue;")
                              << QStringList{"7:11:SyntaxError:\"continue\" does not exist"};
    // The value after return is marked, column 8, not the return itself.
    QTest::newRow("return with a value") << inCode("return 1;")
                                         << QStringList{"7:8:SyntaxError:\"return\" takes no value"};
    // The else in column 22 is flagged because the statement c = 2; ends the if before it.
    QTest::newRow("stray else") << inCode("if (a) b = 1; c = 2; else b = 2;")
                                << QStringList{"7:22:SyntaxError:\"else\" without a matching \"if\""};
    // An empty code section is itself a syntax error, reported on the section's end line, 4:1.
    QTest::newRow("empty code section") << "symbols\nend\ncode\nend\n"
                                        << QStringList{"4:1:SyntaxError:holds no statement"};
    // Without the end, both findings share the last character of the code line, 3:4, in the order
    // shown.
    QTest::newRow("empty code section without end")
        << "symbols\nend\ncode\n"
        << QStringList{"3:4:SyntaxError:holds no statement", "3:4:MissingCodeEnd:no final \"end\""};
    // An empty third part of for is an error even when the first two parts are present. The
    // finding marks the ) where the third part should stand: column 19 here and column 8 in
    // for(;;).
    QTest::newRow("for without its third part")
        << inCode("for (a = 0; a < 2;) b = 1;") << QStringList{"7:19:SyntaxError:third part of \"for\""};
    QTest::newRow("for(;;)") << inCode("for (;;) b = 1;") << QStringList{"7:8:SyntaxError:third part of \"for\""};
    // call needs a label name, so the number after it is marked, column 6.
    QTest::newRow("call of a number") << inCode("call 5;")
                                      << QStringList{"7:6:SyntaxError:\"call\" must be followed by a label name"};
    QTest::newRow("block remark") << inCode("/* note */ a = 1;") << QStringList{"7:1:SyntaxError:Block comments"};
    QTest::newRow("member access") << inCode("a = b.c;") << QStringList{"7:6:SyntaxError:\".\" has no meaning"};
    QTest::newRow("unary plus") << inCode("a = +1;") << QStringList{"7:5:SyntaxError:cannot start with \"+\""};
    QTest::newRow("switch") << inCode("switch (a) { }") << QStringList{"7:12:SyntaxError:\"switch\" does not exist"};
    // A statement cut off by the end of the code is reported on the end line, 8:1.
    QTest::newRow("code ends in a statement")
        << inCode("a =") << QStringList{"8:1:SyntaxError:in the middle of a statement"};
    // The do body ends after a = 1;, so the b in column 11, where while should stand, is flagged.
    QTest::newRow("do without while") << inCode("do a = 1; b = 2;")
                                      << QStringList{"7:11:SyntaxError:\"do\" must end with"};
    // The condition a, in column 4, is marked because ( should come right after if.
    QTest::newRow("if without parenthesis")
        << inCode("if a b = 1;") << QStringList{"7:4:SyntaxError:\"if\" must be followed by \"(\""};
    // An empty argument after a comma is reported at the ) that follows it, column 9.
    QTest::newRow("argument missing") << inCode("Sleep(1,);")
                                      << QStringList{"7:9:SyntaxError:A value is missing before \")\""};
    // Only the first error is kept. The unfinished call, the stray } and the else after it add
    // nothing, which also keeps verifyWellFormed's rule of one syntax error.
    QTest::newRow("no cascade after the first error")
        << inCode("a = 1 b; c(;\n}\nelse") << QStringList{"7:7:SyntaxError:Missing \";\""};
    // Calls inside the statement that fails to parse are not checked. Neither the unknown
    // Frobnicate nor Sleep's two arguments are reported, only the missing ; before Sleep in column
    // 15.
    QTest::newRow("the failing statement's calls are not checked")
        << inCode("Frobnicate(1) Sleep(1, 2);") << QStringList{"7:15:SyntaxError:Missing \";\""};
    // Calls in complete statements before the error are still checked, and their findings come
    // first in text order.
    QTest::newRow("calls before the error are checked") << inCode(
        "Frobnicate(1);\na = 1 b;") << QStringList{"7:1:UnknownVerb:Frobnicate", "8:7:SyntaxError:Missing \";\""};

    // The end of the code section.
    QTest::newRow("no final end") << "symbols\nend\ncode\nSleep(1);  \n" << QStringList{"4:9:MissingCodeEnd:harmless"};
    // Text after the final end is flagged once, at its first character.
    QTest::newRow("handler after the final end") << "symbols\nend\ncode\n;\nend\nlost:\n Sleep(1);\n"
                                                 << QStringList{"6:1:CodeAfterEnd:never reads it"};
    // A statement on the end line is flagged at its first character, column 5, after "end ".
    QTest::newRow("statement on the end line") << "symbols\nend\ncode\n;\nend x = 1;\n"
                                               << QStringList{"5:5:CodeAfterEnd:never reads it"};
    // The character outside ASCII after "caf" is flagged even inside a # remark; "a = 1; # caf" is
    // twelve characters, so it sits in column 13.
    QTest::newRow("character outside ASCII in a remark")
        << inCode(QString::fromUtf8("a = 1; # caf\xc3\xa9")) << QStringList{"7:13:NonAsciiInCode:undefined"};

    // Calls.
    QTest::newRow("misspelt verb")
        << inCode("SetThingFlag(a, 1);")
        << QStringList{"7:1:UnknownVerb:Unknown verb \"SetThingFlag\" (did you mean \"setthingflags\"?)"};
    // Verbs match whatever their letter case, as the lower-case suggestion in the previous row
    // shows. Here the quoted name is followed directly by the colon, with no suggestion between.
    QTest::newRow("unknown verb") << inCode(
        "Frobnicate(1);") << QStringList{"7:1:UnknownVerb:Unknown verb \"Frobnicate\": the engine ignores the call."};
    QTest::newRow("call of a symbol") << inCode("a(1);")
                                      << QStringList{"7:1:UnknownVerb:\"a\" is a symbol of this script (line 2)"};
    // A declaration that takes a verb's name gives two findings: one at the declaration, column 6
    // after "flex ", and one at the call. The call spelt Sleep still matches the lower-case
    // declaration.
    QTest::newRow("call of a hidden verb")
        << "symbols\nflex sleep\nend\ncode\nSleep(1);\nend\n"
        << QStringList{"2:6:DeclarationHidesVerb:calls of sleep in this script do nothing",
               "5:1:UnknownVerb:\"Sleep\" is hidden by the declaration on line 2"};
    QTest::newRow("call of a label") << inCode("done:\n a = 1;\ndone();")
                                     << QStringList{"9:1:UnknownVerb:is a label, not a verb"};
    // Verbs of another game or of a rebuilt engine have a kind of their own, apart from unknown
    // verbs, and are marked at the verb name.
    QTest::newRow("expansion verb") << inCode("a = Cos(1);")
                                    << QStringList{"7:5:ForeignVerb:verb of Mysteries of the Sith only"};
    QTest::newRow("other game's verb") << inCode("DwClearDialog();")
                                       << QStringList{"7:1:ForeignVerb:verb of Droid Works only"};
    QTest::newRow("verb of the engine rebuild")
        << inCode("a = Absolute(b);") << QStringList{"7:5:ForeignVerb:only in a modern rebuild of the engine"};
    // The message gives the expected count with the parameter types, then the count passed.
    QTest::newRow("too few arguments") << inCode("JumpToFrame(a, 1);")
                                       << QStringList{
                                              "7:1:ArgumentCount:\"JumpToFrame\" takes 3 arguments (thing, int, "
                                              "sector), this call passes 2: the verb takes the missing values"};
    QTest::newRow("argument for a verb without parameters")
        << inCode("a = GetSenderRef(1);")
        << QStringList{"7:5:ArgumentCount:takes no arguments, this call passes 1: the extra values stay"};
    // A call with empty parentheses passes none, not one empty argument.
    QTest::newRow("no argument") << inCode("Sleep();")
                                 << QStringList{"7:1:ArgumentCount:takes 1 argument (flex), this call passes none:"};
    // In a nested call only the inner verb is flagged, at column 16: "SetThingVel(a, " is 15
    // characters.
    QTest::newRow("nested call with a wrong count") << inCode(
        "SetThingVel(a, VectorSet(1, 2));") << QStringList{"7:16:ArgumentCount:\"VectorSet\" takes 3 arguments"};
    // Slashes inside a call are division, so 255/0/0 is one argument, not three parts.
    QTest::newRow("a division is one argument")
        << inCode("a = VectorSet(255/0/0);") << QStringList{"7:5:ArgumentCount:this call passes 1: the verb takes"};

    // Messages and labels.
    QTest::newRow("handler without message line")
        << "symbols\nmessage startup\nend\ncode\nstartup:\n Sleep(1);\nentered:\n Sleep(2);\nend\n"
        << QStringList{"7:1:UndeclaredMessageLabel:\"entered:\" looks like a handler"};
    // A message line whose name belongs only to another game is flagged at the name, column 9,
    // after "message ".
    QTest::newRow("expansion message") << "symbols\nmessage playeraction\nend\ncode\nplayeraction:\n Sleep(1);\nend\n"
                                       << QStringList{"2:9:UnknownMessage:message of Mysteries of the Sith only"};
    QTest::newRow("no such message") << "symbols\nmessage fish\nend\ncode\nfish:\n Sleep(1);\nend\n"
                                     << QStringList{"2:9:UnknownMessage:no message of the engine"};
    // The jump target is marked, column 6, after "call " or "goto ".
    QTest::newRow("call of no label") << inCode("call nowhere;")
                                      << QStringList{"7:6:JumpToNonLabel:no label \"nowhere:\""};
    QTest::newRow("goto no label") << inCode("goto nowhere;") << QStringList{"7:6:JumpToNonLabel:\"goto nowhere\""};

    // Declarations.
    QTest::newRow("duplicate declaration") << "symbols\nthing door\nTHING Door\nend\ncode\nSleep(1);\nend\n"
                                           << QStringList{"3:7:DuplicateDeclaration:declared twice (first on line 2)"};
    // With no call of sleep, the hiding declaration costs nothing, as SetTimer(sleep) only reads
    // the symbol.
    QTest::newRow("declaration named like a verb") << "symbols\nflex sleep\nend\ncode\nSetTimer(sleep);\nend\n"
                                                   << QStringList{"2:6:DeclarationHidesVerb:harmless here"};
    // A message line without a name and a sound line without one get different messages. The level
    // rows rate the message a warning and the sound a note.
    QTest::newRow("message without a name") << "symbols\nint a\nmessage\nend\ncode\na = 1;\nend\n"
                                            << QStringList{"3:1:UnnamedDeclaration:name left over"};
    QTest::newRow("sound without a name") << "symbols\nsound\nend\ncode\n;\nend\n"
                                          << QStringList{"2:1:UnnamedDeclaration:skips this line"};
    // The finding marks the =: column 12 in "flex speed = 2.0", 11 in "flex speed= 2.0", 12 in
    // "flex speed =2.0" and 18 in "thing door linkid= 1".
    QTest::newRow("blanks around =") << "symbols\nflex speed = 2.0\nend\ncode\nSleep(speed);\nend\n"
                                     << QStringList{"2:12:BlanksAroundEquals:\"speed\" without its value"};
    QTest::newRow("blank after =") << "symbols\nflex speed= 2.0\nend\ncode\nSleep(speed);\nend\n"
                                   << QStringList{"2:11:BlanksAroundEquals:\"speed\""};
    QTest::newRow("blank before =") << "symbols\nflex speed =2.0\nend\ncode\nSleep(speed);\nend\n"
                                    << QStringList{"2:12:BlanksAroundEquals:\"speed\""};
    QTest::newRow("blank in linkid") << "symbols\nthing door linkid= 1\nend\ncode\n;\nend\n"
                                     << QStringList{"2:18:BlanksAroundEquals:\"linkid\""};
    // A link extension on a value type is marked at the extension: column 11 for linkid, and
    // column 8 for nolink in the next row.
    QTest::newRow("linkid on an int") << "symbols\nint count linkid=1\nend\ncode\ncount = 1;\nend\n"
                                      << QStringList{"2:11:LinkOnValueSymbol:\"linkid\" does nothing on an int symbol"};
    QTest::newRow("nolink on a flex") << "symbols\nflex f nolink\nend\ncode\nf = 1;\nend\n"
                                      << QStringList{"2:8:LinkOnValueSymbol:\"nolink\" does nothing on a flex symbol"};

    // Assignments and names.
    QTest::newRow("assignment as a condition")
        << inCode("if (a = GetSenderRef()) b = 1;") << QStringList{"7:7:AssignmentUsedAsValue:gives no value"};
    // The marked = is the one whose value is used: the inner = in column 7 here, and column 9 in
    // "Sleep(a = 1);".
    QTest::newRow("chained assignment") << inCode("a = b = 1;")
                                        << QStringList{"7:7:AssignmentUsedAsValue:gives no value"};
    QTest::newRow("assignment as an argument")
        << inCode("Sleep(a = 1);") << QStringList{"7:9:AssignmentUsedAsValue:gives no value"};
    // In a tested comma list only the last item gives the value, so a = 1 in column 13 is flagged.
    // In "if (a = 1, b)" of noFalseAlarm_data it comes first and is not flagged.
    QTest::newRow("assignment last in a tested list")
        << inCode("while (b, a = 1) c = 2;") << QStringList{"7:13:AssignmentUsedAsValue:gives no value"};
    // Storing to an undeclared name that the engine itself uses, a verb here or a message in the
    // next row, is flagged at the name.
    QTest::newRow("store to an undeclared verb name")
        << inCode("sleep = 2;") << QStringList{"7:1:AssignmentToEngineName:engine's own name"};
    QTest::newRow("store to an undeclared message name")
        << inCode("startup = 2;") << QStringList{"7:1:AssignmentToEngineName:engine's own name"};
    // Misread defaults are marked at the value after =: column 10 in "int rate=0.5" and column 11
    // in "int flags=0x10".
    QTest::newRow("int default with a fraction")
        << "symbols\nint rate=0.5\nend\ncode\nSleep(rate);\nend\n"
        << QStringList{
               "2:10:MisreadDefault:\"rate=0.5\": an int default is a whole decimal number, so rate starts as 0."};
    QTest::newRow("int default in hexadecimal")
        << "symbols\nint flags=0x10\nend\ncode\nSleep(flags);\nend\n"
        << QStringList{"2:11:MisreadDefault:decimal, not hexadecimal, so flags starts as 0"};
    // The trailing f is not plain decimal, yet the value still reads 2.5, so the level rows rate
    // this only a note.
    QTest::newRow("flex default that is no number")
        << "symbols\nflex speed=2.5f\nend\ncode\nSleep(speed);\nend\n"
        << QStringList{"2:12:MisreadDefault:plain decimal number, but speed starts as 2.5 all the same"};
    QTest::newRow("flex default misread") << "symbols\nflex speed=2.5.1\nend\ncode\nSleep(speed);\nend\n"
                                          << QStringList{"2:12:MisreadDefault:so speed starts as 2.5."};
    QTest::newRow("thing default that is a name") << "symbols\nthing door=player\nend\ncode\n;\nend\n"
                                                  << QStringList{"2:12:MisreadDefault:so door starts as 0"};
    QTest::newRow("vector default") << "symbols\nvector push=(1/0/0) local\nend\ncode\na = VectorX(push);\nend\n"
                                    << QStringList{"2:13:MisreadDefault:push starts as the zero vector"};
    // A default with no = is marked at the value: the 2.0 in column 12 is ignored, and speed reads
    // 0.
    QTest::newRow("number default without =")
        << "symbols\nflex speed 2.0\nend\ncode\nSleep(speed);\nend\n"
        << QStringList{"2:12:DefaultWithoutEquals:the engine ignores \"2.0\", and speed reads 0"};
    QTest::newRow("file default without =")
        << "symbols\nsound beep beep01.wav local\nend\ncode\nPlaySoundLocal(beep, 1, 0, 0);\nend\n"
        << QStringList{"2:12:DefaultWithoutEquals:write beep=beep01.wav"};
    // The misspelt extension is marked at column 15, after "vector thrust ", and the message
    // suggests the nearest known extension.
    QTest::newRow("misspelt local")
        << "symbols\nvector thrust lcoal\nend\ncode\nthrust = VectorSet(1, 0, 0);\nend\n"
        << QStringList{
               "2:15:MisspeltExtension:did you mean \"local\"?): the engine ignores it, so thrust is not local"};
    QTest::newRow("misspelt nolink") << "symbols\nthing door nolnik\nend\ncode\n;\nend\n"
                                     << QStringList{"2:12:MisspeltExtension:did you mean \"nolink\""};
    // The read is marked at the local's name, column 8 after " Sleep(".
    QTest::newRow("local read, never set")
        << "symbols\nmessage startup\nint count local\nend\ncode\nstartup:\n Sleep(count);\n return;\nend\n"
        << QStringList{"7:8:LocalReadBeforeSet:no statement sets it: it always reads 0"};
    // Only the read on the right side, column 10, is flagged, because the handler reads count
    // before its own store.
    QTest::newRow("local read before its handler sets it")
        << "symbols\nmessage activated\nint count local\nend\ncode\nactivated:\n count = count + 1;\n return;\nend\n"
        << QStringList{"7:10:LocalReadBeforeSet:reads 0 the first time"};
    // The message names what each type of local holds when never set: the first thing here, the
    // first cog next, and for a template or a sound with no default, the level's first template or
    // no sound.
    QTest::newRow("local thing read, never set")
        << "symbols\nmessage activated\nthing door local\nend\ncode\nactivated:\n DestroyThing(door);\n return;\nend\n"
        << QStringList{
               "7:15:LocalReadBeforeSet:always holds 0, the level's first thing, so verbs given it act on that"};
    QTest::newRow("local cog passed, never set")
        << "symbols\nmessage activated\ncog target local\nend\ncode\nactivated:\n SendMessage(target, user0);\n "
           "return;\nend\n"
        << QStringList{"7:14:LocalReadBeforeSet:the level's first cog, so messages sent to it go to that cog"};
    QTest::newRow("local template without a default")
        << "symbols\nmessage activated\ntemplate debris local\nend\ncode\nactivated:\n "
           "CreateThing(debris, GetSenderRef());\n return;\nend\n"
        << QStringList{"7:14:LocalReadBeforeSet:no file of its own, so verbs take the level's first template"};
    // Three message lines known only to the expansion make this an expansion script. The expected
    // message differs from the template row above.
    QTest::newRow("local sound without a default in an expansion cog")
        << "symbols\nmessage activated\nmessage preblock\nmessage escaped\nmessage playeraction\nsound beep local\n"
           "end\ncode\nactivated:\n PlaySoundLocal(beep, 1, 0, 0);\n return;\nend\n"
        << QStringList{"10:17:LocalReadBeforeSet:no file of its own, which verbs read as no sound"};
    // A verb name without () is read as a value and flagged where it stands.
    QTest::newRow("verb without parentheses compared")
        << "symbols\nthing door\nend\ncode\nif (GetSenderID != door) Sleep(1);\nend\n"
        << QStringList{"5:5:VerbWithoutParentheses:\"GetSenderID\" is a verb written without parentheses: it is not "
                       "called"};
    QTest::newRow("verb without parentheses stored and added")
        << inCode("a = GetLocalPlayerThing;\nb = GetSenderRef + 1;")
        << QStringList{"7:5:VerbWithoutParentheses:(write GetLocalPlayerThing())",
               "8:5:VerbWithoutParentheses:(write GetSenderRef())"};
    // For a verb that takes arguments, the suggested spelling adds (...).
    QTest::newRow("verb taking arguments without parentheses")
        << inCode("a = GetThingPos;") << QStringList{"7:5:VerbWithoutParentheses:(write GetThingPos(...))"};
    // The second argument must be a vector in this form, and a thing symbol is flagged at its
    // name, column 22.
    QTest::newRow("thing where a conditional verb takes a position")
        << "symbols\nthing walker\nthing goal\nend\ncode\nAISetMovePos(walker, goal);\nend\n"
        << QStringList{"6:22:ArgumentType:takes a vector as argument 2, but \"goal\" is a thing symbol"};
    // The vector's place depends on the argument count: with three arguments it is argument 1,
    // with four it is argument 2, as the next row shows.
    QTest::newRow("conditional verb's short form")
        << "symbols\nthing door\nend\ncode\nSetPOVShake(door, 1, 2);\nend\n"
        << QStringList{"5:13:ArgumentType:takes a vector as argument 1, but \"door\" is a thing symbol"};
    QTest::newRow("conditional verb's full form")
        << "symbols\nthing door\nend\ncode\nSetPOVShake('1 0 0', door, 1, 2);\nend\n"
        << QStringList{"5:22:ArgumentType:takes a vector as argument 2, but \"door\" is a thing symbol"};
    QTest::newRow("vector where a thing goes")
        << "symbols\nvector v local\nend\ncode\nv = GetThingVel(v);\nend\n"
        << QStringList{"5:17:ArgumentType:takes a thing as argument 1, but \"v\" is a vector symbol"};
    QTest::newRow("sound file where a channel goes")
        << "symbols\nsound beep=beep01.wav local\nend\ncode\nStopSound(beep, 0.5);\nend\n"
        << QStringList{"5:11:ArgumentType:takes an int as argument 1, but \"beep\" is a sound symbol"};
    // A string literal is named by its contents in the message and marked at its opening quote,
    // column 7.
    QTest::newRow("string where a number goes") << inCode(
        "Sleep(\"two\");") << QStringList{"7:7:ArgumentType:takes a flex as argument 1, but \"two\" is a string"};
    // A verb's result type is checked as an argument too: GetThingPos gives a vector where a thing
    // is taken.
    QTest::newRow("verb's vector where a thing goes") << inCode("a = GetThingSector(GetThingPos(a));")
                                                      << QStringList{"7:20:ArgumentType:GetThingPos(a) gives a vector"};
    QTest::newRow("vector where a sound goes")
        << inCode("PlaySoundLocal('1 0 0', 1, 0, 0);") << QStringList{"7:16:ArgumentType:takes a sound as argument 1"};

    // The game: fewer than three different names of the expansion are slips in a Jedi Knight script.
    QTest::newRow("one expansion verb twice")
        << inCode("a = Cos(1);\nb = Cos(2);")
        << QStringList{"7:5:GameAssumed:Checked for Jedi Knight, as the script uses fewer than 3 different names of "
                       "Mysteries of the Sith (cos)",
               "7:5:ForeignVerb:\"Cos\" is a verb of Mysteries of the Sith only: Jedi Knight ignores the call.",
               "8:5:ForeignVerb:\"Cos\" is a verb of Mysteries of the Sith only"};
    // Two different names of the expansion, still fewer than three: GameAssumed shares the place
    // of the first name's own finding, 2:9.
    QTest::newRow("expansion message and verb")
        << "symbols\nmessage playeraction\nend\ncode\nplayeraction:\n Sleep(Sin(1));\nend\n"
        << QStringList{"2:9:GameAssumed:(playeraction, sin), which do nothing there",
               "2:9:UnknownMessage:\"playeraction\" is a message of Mysteries of the Sith only",
               "6:8:ForeignVerb:\"Sin\" is a verb of Mysteries of the Sith only"};
    // A header remark naming the base game settles the game even with three different expansion
    // names, so GameAssumed cites the remark instead of the count.
    QTest::newRow("header names Jedi Knight")
        << "# JK version\n" + inCode("a = Cos(1);\nb = Sin(2);\nc = Tan(3);")
        << QStringList{"8:5:GameAssumed:Checked for Jedi Knight, as the remark on line 1 says",
               "8:5:ForeignVerb:Jedi Knight ignores the call", "9:5:ForeignVerb:\"Sin\"", "10:5:ForeignVerb:\"Tan\""};
    // Three different expansion names make this an expansion script, with no GameAssumed; only the
    // verb of a third game is flagged.
    QTest::newRow("expansion script's slip into another game")
        << inCode("a = Cos(1);\nb = Sin(2);\nc = Tan(3);\nDwClearDialog();")
        << QStringList{"10:1:ForeignVerb:Mysteries of the Sith ignores the call"};
    // A message the engine lacks whose label is reached by call counts for less; the level rows
    // give it a note.
    QTest::newRow("unknown message name on a call target")
        << "symbols\nmessage fish\nend\ncode\ncall fish;\nreturn;\nfish:\n Sleep(1);\n return;\nend\n"
        << QStringList{"2:9:UnknownMessage:runs only when the code jumps to it"};
    // Two locals of one name without a default are harmless, whatever their types.
    QTest::newRow("two locals of one name") << "symbols\nint i local\nint i local\nend\ncode\ni = 1;\nend\n"
                                            << QStringList{"3:5:DuplicateDeclaration:harmless"};
    QTest::newRow("two locals of one name and two types")
        << "symbols\nthing x local\nint x local\nend\ncode\nx = 1;\nend\n"
        << QStringList{"3:5:DuplicateDeclaration:harmless, both are local variables without a default"};
    // When the default lost to the blanks is zero, the value read is the same, so the message says
    // harmless.
    QTest::newRow("zero lost to blanks around =")
        << "symbols\nint count = 0 local\nend\ncode\nSleep(count);\nend\n"
        << QStringList{"2:11:BlanksAroundEquals:harmless here as count reads 0 all the same"};
    QTest::newRow("zero without =") << "symbols\nflex f 0.0\nend\ncode\nSleep(f);\nend\n"
                                    << QStringList{"2:8:DefaultWithoutEquals:harmless here as f reads 0 all the same"};
    QTest::newRow("zero vector default") << "symbols\nvector v=(0/0/0) local\nend\ncode\na = VectorX(v);\nend\n"
                                         << QStringList{"2:10:MisreadDefault:harmless here"};
    // The mask extension on a message line is marked at the extension, column 17.
    QTest::newRow("mask on a message") << "symbols\nmessage entered mask=0x400\nend\ncode\nentered:\n stop;\nend\n"
                                       << QStringList{"2:17:LinkOnMessage:\"mask\" does nothing on a message line"};

    // Handlers that run on into the next one.
    QTest::newRow("handler runs on into the next")
        << "symbols\nmessage entered\nmessage exited\nend\ncode\nentered:\n SetPulse(1);\nexited:\n "
           "SetPulse(0);\n return;\nend\n"
        << QStringList{"8:1:HandlerFallThrough:\"entered:\" runs on into \"exited:\""};
    // A label that no message names does not stop the fall-through: the run goes from entered:
    // through helper: into exited:, and exited: is marked.
    QTest::newRow("handler runs on past a called label")
        << "symbols\nmessage entered\nmessage exited\nend\ncode\nentered:\n SetPulse(1);\nhelper:\n Sleep(1);\n"
           "exited:\n SetPulse(0);\n return;\nend\n"
        << QStringList{"10:1:HandlerFallThrough:\"entered:\" runs on into \"exited:\""};
    // A return inside a loop or in one branch of an if does not end the handler, so startup: still
    // runs on into pulse:.
    QTest::newRow("return only in a loop or one branch")
        << "symbols\nmessage startup\nmessage pulse\nend\ncode\nstartup:\n while (1) return;\n if (1) stop;\n"
           "pulse:\n return;\nend\n"
        << QStringList{"9:1:HandlerFallThrough:\"startup:\" runs on into \"pulse:\""};

    // The engine's limits for one script.
    QTest::newRow("message line past the limit, its handler lost")
        << cogWith(messageLines(33), "user5:\n stop;")
        << QStringList{"34:9:TooManyMessages:at most 32 message lines: it drops \"message user5\", so their events "
                       "never run \"user5:\"."};
    QTest::newRow("parameter past the limit, used")
        << cogWith(numberedDeclarations("thing", "t", 130), "SetPulse(t129);")
        << QStringList{"130:7:TooManyParameters:it drops \"t128\" and the parameter after it, so the code's "
                       "\"t129\" is a new variable that reads 0"};
    // The code line holds 256 copies of an 11-character Print call. Column 2801 is offset 2800 =
    // 254 × 11 + 6, the opening quote of the 255th string.
    QTest::newRow("strings past the symbol slots")
        << cogWith({"message startup"}, "startup:\n" + repeated("Print(\"x\");", 256))
        << QStringList{"6:2801:TooManySymbols:\"x\" and the slot after it do not fit, and their numbers address the "
                       "engine's own table"};
    // Only the first use of the undeclared, never-assigned name is flagged; its second use in
    // SetTimer adds nothing.
    QTest::newRow("name never assigned") << inCode("Sleep(speed);\nSetTimer(speed);")
                                         << QStringList{
                                                "7:7:UnassignedName:\"speed\" is neither declared nor ever assigned"};
}

// Positions and kinds are compared first as whole lists, so a missing, extra or misordered finding
// fails with both lists shown. Message words are checked only afterwards, once the counts are
// known to match.
void TestCogChecker::finding()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    const QVector<Finding> findings = checkCog(text);
    QStringList actual;
    for (const Finding& finding : findings)
        actual.append(QStringLiteral("%1:%2:%3").arg(finding.line).arg(finding.column).arg(kindName(finding.kind)));
    // section(':', 0, 2) keeps the "line:column:Kind" part of each expected entry.
    QStringList expectedPlaces;
    for (const QString& entry : expected)
        expectedPlaces.append(entry.section(QLatin1Char(':'), 0, 2));
    QCOMPARE(actual, expectedPlaces);
    for (int i = 0; i < findings.size(); ++i) {
        // section(':', 3) keeps everything after the third colon, colons included, so a fragment
        // such as "Unknown verb \"Frobnicate\": the engine ignores the call." stays whole.
        const QString words = expected.at(i).section(QLatin1Char(':'), 3);
        // QVERIFY2 prints the actual message when the words are missing.
        QVERIFY2(findings.at(i).message.contains(words), qPrintable(findings.at(i).message));
    }
    // Every row must also pass the general checks on places and fixes.
    verifyWellFormed(text, findings);
}

// Each row lists its findings in order as Kind:severity word. Several rows differ only in whether
// a lost value is zero or whether a label is reached, which moves a finding between note and
// warning.
void TestCogChecker::level_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // "Kind:level" of each finding

    // A text the engine rejects is an error, as is a line before symbols that is not a remark.
    QTest::newRow("rejected script") << inCode("a = 1") << QStringList{"SyntaxError:error"};
    QTest::newRow("line before symbols") << "// x\nsymbols\nend\ncode\n;\nend\n"
                                         << QStringList{"TextBeforeSymbols:error"};
    QTest::newRow("ignored call") << inCode("Frobnicate(1);") << QStringList{"UnknownVerb:warning"};
    QTest::newRow("no final end") << "symbols\nend\ncode\n;\n" << QStringList{"MissingCodeEnd:note"};
    QTest::newRow("link extension on a flex") << "symbols\nflex f nolink\nend\ncode\nf = 1;\nend\n"
                                              << QStringList{"LinkOnValueSymbol:note"};
    QTest::newRow("verb hidden, not called") << "symbols\nflex sleep\nend\ncode\nsleep = 1;\nend\n"
                                             << QStringList{"DeclarationHidesVerb:note"};
    // When the hidden verb is also called, the declaration becomes a warning, where the row before
    // gives a note.
    QTest::newRow("verb hidden and called") << "symbols\nflex sleep\nend\ncode\nSleep(1);\nend\n"
                                            << QStringList{"DeclarationHidesVerb:warning", "UnknownVerb:warning"};
    QTest::newRow("resource without a name") << "symbols\nsound\nend\ncode\n;\nend\n"
                                             << QStringList{"UnnamedDeclaration:note"};
    QTest::newRow("message without a name") << "symbols\nint a\nmessage\nend\ncode\na = 1;\nend\n"
                                            << QStringList{"UnnamedDeclaration:warning"};
    QTest::newRow("two locals of one name") << "symbols\nint i local\nint i local\nend\ncode\ni = 1;\nend\n"
                                            << QStringList{"DuplicateDeclaration:note"};
    QTest::newRow("two locals of one name and two types")
        << "symbols\nthing x local\nint x local\nend\ncode\nx = 1;\nend\n"
        << QStringList{"DuplicateDeclaration:note"};
    // A default on one of the two locals makes the duplicate matter: a warning instead of a note.
    QTest::newRow("two locals of one name, one with a default")
        << "symbols\nthing x local\nint x=2 local\nend\ncode\nx = 1;\nend\n"
        << QStringList{"DuplicateDeclaration:warning"};
    // A lost zero is a note and a lost 2 is a warning; the rows after apply the same rule to
    // defaults without = and to vector defaults.
    QTest::newRow("zero lost to blanks around =") << "symbols\nint count = 0\nend\ncode\nSleep(count);\nend\n"
                                                  << QStringList{"BlanksAroundEquals:note"};
    QTest::newRow("value lost to blanks around =") << "symbols\nint count = 2\nend\ncode\nSleep(count);\nend\n"
                                                   << QStringList{"BlanksAroundEquals:warning"};
    QTest::newRow("zero after a blank and =") << "symbols\nflex f =0.0\nend\ncode\nSleep(f);\nend\n"
                                              << QStringList{"BlanksAroundEquals:note"};
    QTest::newRow("zero without =") << "symbols\nthing t 0\nend\ncode\nSetPulse(t);\nend\n"
                                    << QStringList{"DefaultWithoutEquals:note"};
    QTest::newRow("value without =") << "symbols\nflex f 0.5\nend\ncode\nSleep(f);\nend\n"
                                     << QStringList{"DefaultWithoutEquals:warning"};
    // 2.5f still reads as 2.5, so the misread is only a note, unlike the 0.5 in an int later on.
    QTest::newRow("flex default read as meant") << "symbols\nflex f=2.5f\nend\ncode\nSleep(f);\nend\n"
                                                << QStringList{"MisreadDefault:note"};
    // Zero written as 0, 0.0 or -0 in each part still counts as the zero vector.
    QTest::newRow("zero vector default") << "symbols\nvector v=(0/0.0/-0) local\nend\ncode\na = VectorX(v);\nend\n"
                                         << QStringList{"MisreadDefault:note"};
    QTest::newRow("vector default") << "symbols\nvector v=(0/0/1) local\nend\ncode\na = VectorX(v);\nend\n"
                                    << QStringList{"MisreadDefault:warning"};
    QTest::newRow("link extension on a message")
        << "symbols\nmessage entered nolink\nend\ncode\nentered:\n stop;\nend\n"
        << QStringList{"LinkOnMessage:note"};
    QTest::newRow("fall-through into another handler")
        << "symbols\nmessage entered\nmessage exited\nend\ncode\nentered:\n Sleep(1);\nexited:\n stop;\nend\n"
        << QStringList{"HandlerFallThrough:note"};
    // Past the message limit, a dropped line whose handler exists is a warning.
    QTest::newRow("message line past the limit, with a label")
        << cogWith(messageLines(33), "user5:\n stop;") << QStringList{"TooManyMessages:warning"};
    // The 33rd line repeats a name already among the first 32, as the DuplicateDeclaration finding
    // shows, so that duplicate carries the warning and the limit finding is only a note.
    QTest::newRow("message line past the limit, declared again before")
        << cogWith(messageLines(32) + QStringList{"message activated"}, "activated:\n stop;")
        << QStringList{"DuplicateDeclaration:warning", "TooManyMessages:note"};
    QTest::newRow("parameter past the limit, declared again before")
        << cogWith(numberedDeclarations("thing", "t", 128) + QStringList{"thing t0"}, "SetPulse(t0);")
        << QStringList{"DuplicateDeclaration:warning", "TooManyParameters:note"};
    // 34 message lines give a single TooManyMessages finding, not one per dropped line, and with
    // no handler label it is a note.
    QTest::newRow("message line past the limit, without a label")
        << cogWith(messageLines(34), "stop;") << QStringList{"TooManyMessages:note"};
    // A dropped parameter that the code never uses is a note; one that the code uses, in the next
    // row, is a warning.
    QTest::newRow("parameter past the limit, unused")
        << cogWith(numberedDeclarations("flex", "f", 129), "stop;") << QStringList{"TooManyParameters:note"};
    QTest::newRow("parameter past the limit, used") << cogWith(numberedDeclarations("sound", "s", 129),
        "PlaySoundLocal(s128, 1, 0, 0);") << QStringList{"TooManyParameters:warning"};
    // 255 int locals plus the undeclared x in the code is a warning; 260 locals that nothing uses
    // is only a note.
    QTest::newRow("symbol slots past the limit, a name of the code")
        << cogWith(numberedDeclarations("int", "i", 255, "local"), "x = 1;") << QStringList{"TooManySymbols:warning"};
    QTest::newRow("symbol slots past the limit, unused declarations")
        << cogWith(numberedDeclarations("int", "i", 260, "local"), "stop;") << QStringList{"TooManySymbols:note"};
    // A local and a parameter of one name is a warning, unlike two locals without a default.
    QTest::newRow("local and parameter of one name") << "symbols\nint i\nint i local\nend\ncode\ni = 1;\nend\n"
                                                     << QStringList{"DuplicateDeclaration:warning"};
    QTest::newRow("unknown message, label never jumped to")
        << "symbols\nmessage fish\nend\ncode\nfish:\n Sleep(1);\nend\n"
        << QStringList{"UnknownMessage:warning"};
    QTest::newRow("unknown message, label called")
        << "symbols\nmessage fish\nend\ncode\ncall fish;\nreturn;\nfish:\n Sleep(1);\n return;\nend\n"
        << QStringList{"UnknownMessage:note"};
    QTest::newRow("misread default") << "symbols\nint rate=0.5\nend\ncode\nSleep(rate);\nend\n"
                                     << QStringList{"MisreadDefault:warning"};
    // GameAssumed is a note, while the foreign verbs stay warnings.
    QTest::newRow("game assumed") << inCode("a = Cos(1);\nb = Cos(2);")
                                  << QStringList{"GameAssumed:note", "ForeignVerb:warning", "ForeignVerb:warning"};
    QTest::newRow("verb without parentheses")
        << inCode("a = GetSenderRef;") << QStringList{"VerbWithoutParentheses:warning"};
    QTest::newRow("local sector never set")
        << "symbols\nmessage startup\nsector s local\nend\ncode\nstartup:\n SetSectorLight(s, 1, 0);\n return;\nend\n"
        << QStringList{"LocalReadBeforeSet:warning"};
    // A label named like a message but with no message line is a warning, and only a note when a
    // call reaches it.
    QTest::newRow("message-named label, never jumped to") << "symbols\nend\ncode\nentered:\n Sleep(1);\nend\n"
                                                          << QStringList{"UndeclaredMessageLabel:warning"};
    QTest::newRow("message-named label reached by call")
        << "symbols\nend\ncode\ncall entered;\nreturn;\nentered:\n Sleep(1);\n return;\nend\n"
        << QStringList{"UndeclaredMessageLabel:note"};
}

void TestCogChecker::level()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QStringList actual;
    for (const Finding& finding : checkCog(text))
        actual.append(kindName(finding.kind) + QLatin1Char(':') + severityWord(finding.severity));
    QCOMPARE(actual, expected);
}

// Rows run checkCog with an explicit GameChoice. Detect lets the checker decide from the names
// used and the header remarks; the other two fix the game and override any header remark.
void TestCogChecker::gameChoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GameChoice>("game");
    QTest::addColumn<QStringList>("expected"); // kinds of the findings

    const QString oneSlip = inCode("a = Cos(1);");
    const QString expansionScript = "symbols\nmessage playeraction\nmessage preblock\nend\ncode\nplayeraction:\n"
                                    " Sleep(Cos(1) + Sin(2));\n return;\npreblock:\n return;\nend\n";
    // This verb takes both a 2-argument and a 4-argument form under the expansion, and neither
    // gives a finding.
    QTest::newRow("expansion verb running another first, each form")
        << inCode("jkPrintUniVoice(a, 2);\njkPrintUniVoice(1, b, 3, c);") << GameChoice::MysteriesOfTheSith
        << QStringList{};
    // In the 4-argument form, a vector literal as the last argument is an argument type finding.
    QTest::newRow("vector where an expansion verb running another takes a number") << inCode(
        "jkPrintUniVoice(1, 2, 3, '1 0 0');") << GameChoice::MysteriesOfTheSith << QStringList{"ArgumentType"};
    // A single use of one expansion name gives only ForeignVerb. The repeated uses further down
    // add GameAssumed.
    QTest::newRow("slip detected") << oneSlip << GameChoice::Detect << QStringList{"ForeignVerb"};
    // Two expansion messages and two expansion verbs make four different names, so the expansion
    // is detected and nothing is flagged.
    QTest::newRow("expansion script detected") << expansionScript << GameChoice::Detect << QStringList{};
    // Five uses of one name are still one different name, below three, so the base game is assumed
    // and each use is flagged.
    QTest::newRow("one name used often detected")
        << inCode(repeated("a = Cos(a);\n", 5)) << GameChoice::Detect
        << QStringList{"GameAssumed", "ForeignVerb", "ForeignVerb", "ForeignVerb", "ForeignVerb", "ForeignVerb"};
    // A header remark naming the expansion settles the game under Detect.
    QTest::newRow("one name used often, header names the expansion")
        << "# for MotS only\n" + inCode(repeated("a = Cos(a);\n", 5)) << GameChoice::Detect << QStringList{};
    // A header naming the base game outweighs even four different expansion names.
    QTest::newRow("expansion script, header names Jedi Knight")
        << "# Jedi Knight version\n" + expansionScript << GameChoice::Detect
        << QStringList{"GameAssumed", "UnknownMessage", "UnknownMessage", "ForeignVerb", "ForeignVerb"};
    // An explicit choice overrides the header remark.
    QTest::newRow("header overridden by the choice")
        << "# for MotS only\n" + oneSlip << GameChoice::JediKnight << QStringList{"ForeignVerb"};
    QTest::newRow("slip for the expansion") << oneSlip << GameChoice::MysteriesOfTheSith << QStringList{};
    QTest::newRow("expansion script for Jedi Knight")
        << expansionScript << GameChoice::JediKnight
        << QStringList{"UnknownMessage", "UnknownMessage", "ForeignVerb", "ForeignVerb"};
    QTest::newRow("expansion script for the expansion")
        << expansionScript << GameChoice::MysteriesOfTheSith << QStringList{};
    // Under the expansion, preblock is a message name, so a label of that name with no message
    // line is flagged.
    QTest::newRow("expansion label without message line")
        << "symbols\nend\ncode\npreblock:\n return;\nend\n"
        << GameChoice::MysteriesOfTheSith << QStringList{"UndeclaredMessageLabel"};
}

void TestCogChecker::gameChoice()
{
    QFETCH(QString, text);
    QFETCH(GameChoice, game);
    QFETCH(QStringList, expected);
    QStringList actual;
    for (const Finding& finding : checkCog(text, game))
        actual.append(kindName(finding.kind));
    QCOMPARE(actual, expected);
}

// Each row gives the game the header remarks name: "jk", "mots", or "none" when they name neither
// game or both.
void TestCogChecker::gameNamedInHeader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "jk", "mots" or "none"

    const QString rest = QStringLiteral("symbols\nend\ncode\n;\nend\n");
    QTest::newRow("JK version") << "# JK version\n" + rest << "jk";
    // Letter case is ignored, and a full stop after the short name still leaves it a word of its
    // own.
    QTest::newRow("for JK, upper and lower case") << "# made for jK.\n" + rest << "jk";
    QTest::newRow("Jedi Knight") << "; a door for Jedi Knight\n" + rest << "jk";
    QTest::newRow("for MotS only") << "# for MotS only\n" + rest << "mots";
    QTest::newRow("Mysteries of the Sith") << "# Mysteries of the Sith\n" + rest << "mots";
    // Naming both games gives none, whether written with a slash or in a longer sentence.
    QTest::newRow("both games") << "# Jedi Knight/Mysteries of the Sith\n" + rest << "none";
    QTest::newRow("JK and MotS") << "# designed for JK levels, for MotS levels use the other\n" + rest << "none";
    QTest::newRow("neither") << "# door cog\n" + rest << "none";
    // The standard title line of the scripts names the base game without choosing it, so neither
    // it nor a longer title of the same form counts.
    QTest::newRow("the scripts' title line") << "# Jedi Knight Cog Script\n" + rest << "none";
    QTest::newRow("a longer title line") << "# Jedi Knight Missions Cog Script\n" + rest << "none";
    // A later remark naming the expansion still counts after the title line.
    QTest::newRow("title line and a game") << "# Jedi Knight Cog Script\n# MotS version\n" + rest << "mots";
    // The short name counts only as a word of its own, not inside file names, extensions, longer
    // words or verb names.
    QTest::newRow("jk inside words and file names")
        << "# for 01narshadda.jkl, jk.gob and jk_door.cog; JKUs; jkPrintUNIString\n" + rest << "none";
    QTest::newRow("mots inside a file name") << "# from mots.goo\n" + rest << "none";
    // A remark at the top of the code section counts, // included; once a statement comes first it
    // no longer does.
    QTest::newRow("remark at the top of the code") << "symbols\nend\ncode\n// MotS version\n;\nend\n"
                                                   << "mots";
    QTest::newRow("remark further down the code") << "symbols\nend\ncode\n;\n// MotS version\nend\n"
                                                  << "none";
    // Remarks among the declarations do not count.
    QTest::newRow("remark among the symbols") << "symbols\n# MotS version\nend\ncode\n;\nend\n"
                                              << "none";
}

void TestCogChecker::gameNamedInHeader()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The search takes the text together with its layout from readCogLayout, and an empty result
    // maps to none.
    const auto named = coglang::gameNamedInHeader(text, readCogLayout(text));
    const QString actual = !named         ? QStringLiteral("none")
        : named->game == Game::JediKnight ? QStringLiteral("jk")
                                          : QStringLiteral("mots");
    QCOMPARE(actual, expected);
}

// Each row is a text that must give no finding at all, notes included.
void TestCogChecker::noFalseAlarm_data()
{
    QTest::addColumn<QString>("text");

    // Section lines, keywords, names and labels in any letter case: STARTUP and startup are one
    // message, Helper and helper one label.
    QTest::newRow("letter case is ignored") << "SYMBOLS\nMESSAGE Startup\nFlex Speed=1\nEND\nCODE\nSTARTUP:\n  "
                                               "SLEEP(speed);\n  Call Helper;\n  RETURN;\nhelper:\n  "
                                               "sleep(SPEED);\n  Return;\nEND\n";
    // Declarations that the code never uses raise nothing.
    QTest::newRow("unused declarations")
        << "symbols\nthing unused\nsound s=x.wav local\nmessage pulse\nend\ncode\n;\nend\n";
    // Each handler ends before the next one: by return or stop in both branches of an if/else, by
    // goto, by a do loop whose body returns, or by return or stop.
    QTest::newRow("handlers that end before the next")
        << "symbols\nmessage startup\nmessage arrived\nmessage pulse\nmessage timer\nmessage user0\nend\ncode\n"
           "arrived:\n  if (1) { Sleep(1); return; } else stop;\nstartup:\n  { Sleep(2); goto later; }\npulse:\n"
           "  do return; while (1);\ntimer:\n  Sleep(1);\n  return;\nuser0:\n  stop;\nlater:\n  stop;\nend\n";
    // Two labels stacked over one body form a single handler, not a fall-through.
    QTest::newRow("stacked handler labels")
        << "symbols\nmessage entered\nmessage activated\nend\ncode\nentered:\nactivated:\n  Sleep(1);\n  "
           "return;\nend\n";
    // startup: runs into setup:, which returns before pulse:, so no handler falls into another.
    QTest::newRow("handler runs into a called label, which returns")
        << "symbols\nmessage startup\nmessage pulse\nend\ncode\nstartup:\n  Sleep(1);\nsetup:\n  Sleep(2);\n"
           "  return;\npulse:\n  call setup;\n  return;\nend\n";
    // A called label that runs on into a handler is not a handler fall-through.
    QTest::newRow("called label runs into a handler")
        << "symbols\nmessage startup\nmessage pulse\nend\ncode\nstartup:\n  call setup;\n  return;\nsetup:\n"
           "  Sleep(2);\npulse:\n  return;\nend\n";
    // playeraction is no message of the base game here, so running into it is not reported.
    QTest::newRow("fall-through into a message the game does not know")
        << "symbols\nmessage startup\nend\ncode\nstartup:\n  Sleep(1);\nplayeraction:\n  return;\nend\n";
    // Exactly at the limits: 32 message lines and 128 parameters, with 32 + 128 + 60 + 35 adding
    // up to 255 messages, declarations and strings.
    QTest::newRow("limits reached, not passed") << cogWith(
        messageLines(32) + numberedDeclarations("thing", "t", 128) + numberedDeclarations("int", "i", 60, "local"),
        "startup:\n" + repeated("Print(\"x\");", 35));
    // 100 + 100 declarations, the name n and 54 strings add up to 255 again, with no finding.
    QTest::newRow("locals, resources and strings within the slots")
        << cogWith(numberedDeclarations("sound", "s", 100, "local") + numberedDeclarations("flex", "f", 100, "local"),
               "n = 1;\n" + repeated("Print(\"x\");", 54));
    // =0, =0.0 and =-1 written without blanks are read as written.
    QTest::newRow("zero defaults written right")
        << "symbols\nint count=0\nflex f=0.0 local\nthing t=-1\nend\ncode\nf = count;\nend\n";
    QTest::newRow("one name of the expansion, header names it")
        << "# MotS version\n" + inCode("a = Cos(1);\nb = Cos(2);");
    // Under the title line, three different expansion names decide the game, so the verbs raise
    // nothing.
    QTest::newRow("three names of the expansion under the scripts' title line")
        << "# Jedi Knight Cog Script\n" + inCode("a = Cos(1);\nb = Sin(2);\nc = Tan(3);");
    // A name assigned anywhere, before or after its use or as an array element, is not an
    // unassigned name.
    QTest::newRow("name assigned before use") << inCode("x = 1;\nSleep(x);");
    QTest::newRow("name assigned after use") << inCode("Sleep(x);\nx = 1;");
    QTest::newRow("element of an array assigned") << inCode("x[2] = 1;\nSleep(x[2]);");
    QTest::newRow("label called, not a message") << inCode("call helper;\nreturn;\nhelper:\n Sleep(1);\n return;");
    QTest::newRow("label further down, goto") << inCode("goto later;\nlater:\n stop;");
    // Text after desc= and after // on a declaration line is not read as extensions or defaults.
    QTest::newRow("words after desc and slashes on declarations")
        << "symbols\nflex speed=2.0 desc=speed of the doors\nthing door // the door\nend\ncode\nSleep(speed);\nend\n";
    // The conditional verbs in every accepted form, with ints, vectors, literals and verb results.
    QTest::newRow("verbs with conditional arguments, every form")
        << "symbols\nthing t\nvector v local\nint n local\nend\ncode\nAISetMovePos(n);\nAISetMovePos(v);\n"
           "AISetMovePos(t, '1 0 0');\nAISetLookPos(t, GetThingPos(t));\nAISetMovePos(t, v);\n"
           "SetPOVShake('1 0 0', 1, 2);\nSetPOVShake(v, v, 1, 2);\nSetPOVShake(n, '0 0 1', n, 0.5);\nend\n";
    QTest::newRow("verbs called with parentheses everywhere")
        << "symbols\nmessage activated\nthing door\nthing player local\nend\ncode\nactivated:\n"
           " if (GetSenderID() != door) player = GetLocalPlayerThing();\n Sleep(GetSenderRef() + 1);\n"
           " SetThingHealth(player, GetThingHealth(GetLocalPlayerThing()));\n return;\nend\n";
    QTest::newRow("locals of other kinds set somewhere")
        << "symbols\nmessage startup\nmessage activated\nthing p local\ncog c local\ntemplate e=+dust local\n"
           "sound s=beep.wav local\nsector t0 local\nsector t1 local\nend\ncode\nactivated:\n DestroyThing(p);\n"
           " p = GetSenderRef();\n SendMessage(c, user0);\n CreateThing(e, p);\n PlaySoundLocal(s, 1, 0, 0);\n"
           " SetSectorLight(t1, 1, 0);\n return;\nstartup:\n c = GetSelfCog();\n t0[1] = GetThingSector(p);\n"
           " return;\nend\n";
    // Reading the engine's own names, and storing to one of its globals, is accepted.
    QTest::newRow("engine names read") << inCode("SendMessage(a, user0);\nb = global3;\nc = GetSenderRef();");
    QTest::newRow("engine global assigned") << inCode("global0 = 5;");
    QTest::newRow("arrays") << "symbols\nsector s0\nsector s1\nint i local\nend\ncode\n"
                               "for (i = 0; i < 2; i = i + 1) SetSectorLight(s0[i], 1, 0);\nend\n";
    // Every statement form and operator the language has, including labels stacked in one
    // statement and assignment to a name in parentheses.
    QTest::newRow("every statement form") << inCode("if (a) { b = 1; } else if (b) c = 2; else { ; }\n"
                                                    "while (a < 2) a = a + 1;\n"
                                                    "do a = a - 1; while (a > 0);\n"
                                                    "for (;a < 3; a = a + 1) {}\n"
                                                    "for (a = 0, b = 0; ; a = a + 1) stop;\n"
                                                    "x: y: z = -a * (b + 1) % 2 / 3;\n"
                                                    "c = !a && b || a != b & 1 | 2 ^ 3;\n"
                                                    "c = a <= b == (a >= b) - !-!a;\n"
                                                    "(a + b) = 1;\n"
                                                    "{ inner: ; }\n"
                                                    "return;");
    // The word end inside strings and remarks, a multi-line string included, must not end the code
    // section.
    QTest::newRow("end inside strings and remarks") << inCode("Print(\"the end\"); # end\n// end\nPrint(\"\nend\n\");");
    // Vector, hexadecimal, octal-looking, fractional and exponent literals, and a string across
    // two lines.
    QTest::newRow("literals") << inCode(
        "SetThingVel(a, '1.0 -2 3e1');\nb = 0x1F + 010 + 1. + .5 + 1e3 + 2E-1;\nPrint(\"multi\nline\");");
    QTest::newRow("windows line ends")
        << "symbols\r\nmessage startup\r\nint a local\r\nend\r\ncode\r\nstartup:\r\n  a = 1;\r\n  return;\r\nend\r\n";
    // Remarks with # or ;, blank and indented lines, one CR LF, one flags line, and a remark after
    // code on its line are all accepted.
    QTest::newRow("remarks and flags before symbols")
        << "# remark\n; remark\n\n\t# indented remark\r\nflags=0x240\n# remark\nsymbols\nend\n# remark\n; remark\ncode "
           "  # rest\n;\nend\n";
    // After the final end, remarks, punctuation on the end line itself and prose are all accepted.
    QTest::newRow("only remarks after end") << "symbols\nend\ncode\n;\nend\n# remark\n// remark\n\n";
    QTest::newRow("punctuation after end") << "symbols\nend\ncode\n;\nend;\n";
    QTest::newRow("prose after end") << "symbols\nend\ncode\n;\nend\nWritten by Someone in 1998, free to use\n";
    QTest::newRow("empty default before a remark")
        << "symbols\nsound snd= // none yet\nend\ncode\nPlaySoundLocal(snd, 1, 0, 0);\nend\n";
    // Assignments whose value is dropped: in for parts, in a comma list, in parentheses, and first
    // in a tested comma list.
    QTest::newRow("assignments whose value is not used")
        << inCode("for (a = 0; a < 2; a = a + 1) b = 1, c = 2;\n(a = 1);\nif (a = 1, b) c = 1;");
    QTest::newRow("defaults left empty")
        << "symbols\nsound wav= local\nflex f=\nend\ncode\nPlaySoundLocal(wav, f, 0, 0);\nend\n";
    // Link extensions on types that take them, with blanks or a comma between them.
    QTest::newRow("link extensions on linked types")
        << "symbols\nthing t linkid=1 mask=0x448\nsurface s nolink\nsector c linkid=2,mask=0x400\nend\ncode\n;\nend\n";
    QTest::newRow("expansion message name as a plain label")
        << "symbols\nend\ncode\ncall playeraction;\nreturn;\nplayeraction:\n Sleep(1);\n return;\nend\n";
    QTest::newRow("declarations named like verbs of other games")
        << "symbols\nflex cos\nflex power\nend\ncode\ncos = 1;\npower = cos;\nend\n";
    QTest::newRow("plainly an expansion script")
        << "symbols\nmessage playeraction\nmessage preblock\nend\ncode\nplayeraction:\n Sleep(Cos(1) + Sin(2));\n "
           "return;\n"
           "preblock:\n return;\nend\n";
    // A local set by another handler, by a called label, or before the loop that reads it is not
    // read before being set.
    QTest::newRow("local set by another handler first") << "symbols\nmessage startup\nmessage activated\nint count "
                                                           "local\nend\ncode\nactivated:\n Sleep(count);\n return;\n"
                                                           "startup:\n count = 2;\n return;\nend\n";
    QTest::newRow("local set in a called label")
        << "symbols\nmessage startup\nint n local\nend\ncode\nstartup:\n call setup;\n"
           " Sleep(n);\n return;\nsetup:\n n = 1;\n return;\nend\n";
    QTest::newRow("local set before the loop reads it")
        << "symbols\nmessage startup\nint i local\nend\ncode\nstartup:\n for (i = 0; i < 3; i = i + 1) Sleep(i);\n "
           "return;\nend\n";
    // Values whose kind only shows at run time, such as an int holding a thing or a flex holding a
    // vector, give no argument type finding.
    QTest::newRow("arguments whose kind only the run tells")
        << "symbols\nthing t\nint n local\nflex f local\nsector s\nend\ncode\nn = t;\nf = GetThingPos(t);\n"
           "SetThingVel(n, f);\nSetSectorLight(s, -1, 0.5);\nPrintInt(t);\nSetThingVel(t, 0);\nn = "
           "GetThingSector(t);\nend\n";
    // Well-written defaults: signs, a bare fraction, an exponent, an int written as 2.0 or 0x0,
    // and file names.
    QTest::newRow("good defaults")
        << "symbols\nint a=-3 local\nflex b=1. local\nflex c=.5e2 local\nthing d=-1\n"
           "template e=+dust\nsound f=a.wav\nint g=2.0\nint h=0x0\nend\ncode\na = b + c;\nend\n";
    // Misspelt extensions inside a description or after // are not flagged.
    QTest::newRow("words near extensions in a description")
        << "symbols\nthing door desc=locl lock\nflex f=1 local // lcoal\nend\ncode\nf = 2;\nend\n";
    // 2000 else-if links give no nesting finding, while 20000 nested ifs in
    // deepNestingStopsWithAFinding give one.
    QTest::newRow("long else-if chain") << inCode(
        repeated(QStringLiteral("if (a == 1) b = 2; else "), 2000) + QStringLiteral(";"));
    QTest::newRow("long label chain") << inCode(repeated(QStringLiteral("l: "), 5000) + QStringLiteral(";"));
    // 60 parentheses deep stays within the nesting limit; 100000 in deepNestingStopsWithAFinding
    // does not.
    QTest::newRow("nesting within the limit") << inCode(QStringLiteral("a = ") + repeated(QStringLiteral("("), 60)
        + QStringLiteral("1") + repeated(QStringLiteral(")"), 60) + QStringLiteral(";"));
}

void TestCogChecker::noFalseAlarm()
{
    QFETCH(QString, text);
    const QVector<Finding> findings = checkCog(text);
    // Prints each unexpected finding with its place before the check fails, so the log shows what
    // was found.
    for (const Finding& finding : findings)
        qWarning("%d:%d %s", finding.line, finding.column, qPrintable(finding.message));
    QVERIFY(findings.isEmpty());
}

// Each row nests far past the accepted depth, and the parentheses, braces and calls are never
// closed.
void TestCogChecker::deepNestingStopsWithAFinding_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("parentheses") << QStringLiteral("a = ") + repeated(QStringLiteral("("), 100000);
    QTest::newRow("braces") << repeated(QStringLiteral("{"), 100000);
    QTest::newRow("assignments") << repeated(QStringLiteral("a = "), 20000) + QStringLiteral("1;");
    QTest::newRow("ifs") << repeated(QStringLiteral("if (a) "), 20000) + QStringLiteral(";");
    QTest::newRow("calls") << repeated(QStringLiteral("Sleep("), 20000);
}

void TestCogChecker::deepNestingStopsWithAFinding()
{
    QFETCH(QString, code);
    const QString text = inCode(code);
    const QVector<Finding> findings = checkCog(text);
    // Exactly one finding, NestingTooDeep, with no syntax error on top of it, even though each
    // text is also unfinished.
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.first().kind, FindingKind::NestingTooDeep);
    verifyWellFormed(text, findings);
    // The lexer and callContextAt must also get through the same deep text.
    lexAndProbe(text);
}

// No findings are expected here: each text must only give well-formed findings and not fail.
void TestCogChecker::anyTextIsAccepted_data()
{
    QTest::addColumn<QString>("text");
    // An empty text can hold no well-formed finding, so the checker must give none.
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral(" \r\n\t\n");
    QTest::newRow("lone carriage returns") << QStringLiteral("symbols\rend\rcode\r;\rend\r");
    QTest::newRow("only symbols") << QStringLiteral("symbols");
    QTest::newRow("code line at the very end") << QStringLiteral("symbols\nend\ncode");
    // A backslash as the very last character of the text.
    QTest::newRow("backslash at the very end") << QStringLiteral("symbols\nint a \\");
    QTest::newRow("quote never closed") << inCode(QStringLiteral("Print(\"") + repeated(QStringLiteral("a"), 10000));
    QTest::newRow("vector never closed") << inCode(QStringLiteral("v = '1 2"));
    QTest::newRow("unbalanced everything") << inCode(QStringLiteral(")]}{[(((\"'\n:;,:=?.~@$\\"));
    QTest::newRow("many prefix operators")
        << inCode(QStringLiteral("a = ") + repeated(QStringLiteral("!-"), 100000) + QStringLiteral("b;"));
    QTest::newRow("many labels") << inCode(repeated(QStringLiteral("x: "), 100000));
    QTest::newRow("many else") << inCode(repeated(QStringLiteral("else "), 100000));
    // Each of the 20000 repeats adds two handler labels, 40000 in all.
    QTest::newRow("many handlers") << "symbols\nmessage startup\nmessage pulse\nend\ncode\n"
            + repeated(QStringLiteral("startup: return;\npulse: stop;\n"), 20000) + "end\n";
    // Every UTF-16 code unit from 0 to 0x2FFF, NUL and control characters included, placed both in
    // the code section and before symbols.
    QString everyCharacter;
    for (int code = 0; code < 0x3000; ++code)
        everyCharacter += QChar(code);
    QTest::newRow("every character") << inCode(everyCharacter);
    QTest::newRow("every character before symbols") << everyCharacter;
    // A fixed seed makes the 20 random rows the same on every run, so a failing row can be
    // repeated.
    QRandomGenerator random(20240611);
    // Punctuation, letters, digits, each line-break character and two characters outside ASCII,
    // drawn with equal chance.
    const QString alphabet = QStringLiteral("(){}[];:=+-*/\"'#abc 019\n\r\t,.!<>&|^~?@\\") + QChar(0xe9) + QChar(0x80);
    for (int round = 0; round < 20; ++round) {
        QString noise;
        for (int i = 0; i < 5000; ++i)
            noise += alphabet.at(random.bounded(int(alphabet.size())));
        // Row names must be char pointers; qPrintable keeps its temporary alive for the call.
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(round))) << inCode(noise);
    }
}

void TestCogChecker::anyTextIsAccepted()
{
    QFETCH(QString, text);
    // Only the general properties are checked, since no findings are laid down for these texts.
    verifyWellFormed(text, checkCog(text));
    lexAndProbe(text);
}

void TestCogChecker::mutatedRealCogsAreAccepted()
{
    // Real cogs with random edits: deletions, duplications and stray characters anywhere.
    QFile file(QStringLiteral(MIRLET_TEST_DATA "/cogs/00_ffieldswitch.cog"));
    // Reading the file as Latin-1 turns each byte into one character whatever its encoding.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString original = QString::fromLatin1(file.readAll());
    const QString strays = QStringLiteral("(){}\";'#/\\\nend:=,");
    // Seed 7 fixes the mutations, so the 300 texts are the same on every run.
    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        // Each round starts again from the file's text, so edits never pile up across rounds.
        QString text = original;
        for (int edit = 0; edit < 5; ++edit) {
            // bounded(n) gives 0 to n - 1, so the edit starts on an existing character.
            const int at = random.bounded(int(text.size()));
            switch (random.bounded(3)) {
            // Deletes 0 to 39 characters; QString::remove stops at the end of the text.
            case 0: text.remove(at, random.bounded(40)); break;
            // Copies a slice of up to 39 characters from a random place and inserts it at the
            // chosen point; mid stops at the text's end.
            case 1: text.insert(at, text.mid(random.bounded(int(text.size())), random.bounded(40))); break;
            // Inserts one stray character; the set includes a newline, remark and quote signs, and
            // the letters of end.
            default: text.insert(at, strays.at(random.bounded(int(strays.size())))); break;
            }
        }
        verifyWellFormed(text, checkCog(text));
        lexAndProbe(text);
    }
}

// The breaks are used in turn, so mixed rows alternate. "\n\r" is an LF followed by a lone CR, so
// it counts as two breaks.
void TestCogChecker::lineBreaksOfEveryKind_data()
{
    QTest::addColumn<QStringList>("breaks"); // taken in turn for the cog's line breaks
    QTest::newRow("LF") << QStringList{"\n"};
    QTest::newRow("CR LF") << QStringList{"\r\n"};
    QTest::newRow("lone CR") << QStringList{"\r"};
    QTest::newRow("CR LF and LF") << QStringList{"\r\n", "\n"};
    QTest::newRow("lone CR and CR LF") << QStringList{"\r", "\r\n"};
    QTest::newRow("all three") << QStringList{"\n", "\r", "\r\n"};
    QTest::newRow("LF CR: two breaks") << QStringList{"\n\r"};
}

// The checker reads the same text whatever the line breaks, and its lines and columns are the
// editor's: the unknown verb and the mistyped default are found where the text box shows them.
void TestCogChecker::lineBreaksOfEveryKind()
{
    QFETCH(QStringList, breaks);
    // Nine lines, each followed by a break; the empty last entry only stands for the empty line
    // after the final break.
    const QStringList lines{"symbols", "message startup", "flex speed 2.0", "end", "code",
        "startup:", "  Frobnicate(speed);", "  return;", "end", ""};
    QString text;
    // Stopping at i + 1 < lines.size() leaves the empty last entry out of the text.
    for (int i = 0; i + 1 < lines.size(); ++i)
        text += lines.at(i) + breaks.at(i % breaks.size());
    // Each break counts as many lines as it holds ("\n\r" is two).
    const auto lineOf = [&](int index) {
        // lineOf(index) is the 1-based line of lines.at(index): one for each earlier break, two
        // for "\n\r". With "\n\r", lineOf(2) = 1 + 2 + 2 = 5.
        int line = 1;
        for (int i = 0; i < index; ++i)
            line += breaks.at(i % breaks.size()) == QLatin1String("\n\r") ? 2 : 1;
        return line;
    };

    // The checker only sees CheckedText's copy, which holds no CR, as the next line checks.
    // originalOffset maps its offsets back to the original text.
    const CheckedText checked(text);
    QVERIFY(!checked.text().contains(QLatin1Char('\r')));
    const QVector<Finding> findings = checkCog(checked.text());
    QStringList where;
    // TextPositions works on the original text with its own breaks.
    const TextPositions original(text);
    for (const Finding& finding : findings) {
        where.append(QStringLiteral("%1 %2:%3").arg(ruleName(finding.kind)).arg(finding.line).arg(finding.column));
        // Back in the original text: the same line and column, the same characters.
        const int offset = checked.originalOffset(finding.offset);
        // The line and column found on the copy must equal those of the mapped offset in the
        // original, offsetAt must give that offset back, and the marked characters must match.
        QCOMPARE(original.lineOf(offset), finding.line);
        QCOMPARE(original.columnOf(offset), finding.column);
        QCOMPARE(original.offsetAt(finding.line, finding.column), offset);
        QCOMPARE(text.mid(offset, finding.length), checked.text().mid(finding.offset, finding.length));
    }
    // Column 12 is the 2.0 in "flex speed 2.0", and column 3 is the F after two blanks.
    QCOMPARE(where,
        QStringList({QStringLiteral("default-without-equals %1:12").arg(lineOf(2)),
            QStringLiteral("unknown-verb %1:3").arg(lineOf(6))}));
    // The break after the final end opens one more, empty line, so the original has lineOf(9)
    // lines: 10 with LF only, 18 with "\n\r".
    QCOMPARE(original.lineCount(), lineOf(lines.size() - 1));
}

// Expands to main(), which creates a QCoreApplication instead of a GUI application and runs every
// test slot of TestCogChecker.
QTEST_GUILESS_MAIN(TestCogChecker)
#include "tst_check_checker.moc"
