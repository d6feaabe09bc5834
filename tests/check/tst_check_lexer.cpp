/*
 * Tests the line-by-line lexer used for colouring cogs. lexCogLine takes one line and an int state
 * and returns the line's tokens, each with an offset within the line, plus the state to hand to
 * the next line; sectionOfState tells which part of the cog a state lies in. lexLines feeds table
 * rows line by line and compares rendered tokens and the final section.
 * agreesWithTheCheckerOnRealCogs compares the lexer with readCogLayout and scanCode on the cogs in
 * the test data directory. stateAfterSkippedLines checks that lexStateAfter, jumping over a
 * stretch of bytes, reaches the same states as lexing every line.
 */
#include "check/CodeScanner.h"
#include "check/CogLayout.h"
#include "check/CogLexer.h"
#include "check/TextPositions.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace coglang;

namespace {

// Spells out each token kind so a failed comparison prints readable names; the text after the
// switch is only reached for a value outside the listed kinds.
QString kindName(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Comment: return QStringLiteral("Comment");
    case TokenKind::SectionKeyword: return QStringLiteral("SectionKeyword");
    case TokenKind::SymbolType: return QStringLiteral("SymbolType");
    case TokenKind::SymbolExtension: return QStringLiteral("SymbolExtension");
    case TokenKind::MessageName: return QStringLiteral("MessageName");
    case TokenKind::ControlKeyword: return QStringLiteral("ControlKeyword");
    case TokenKind::Number: return QStringLiteral("Number");
    case TokenKind::String: return QStringLiteral("String");
    case TokenKind::Vector: return QStringLiteral("Vector");
    case TokenKind::Identifier: return QStringLiteral("Identifier");
    case TokenKind::Label: return QStringLiteral("Label");
    case TokenKind::Operator: return QStringLiteral("Operator");
    case TokenKind::SymbolValue: return QStringLiteral("SymbolValue");
    case TokenKind::Ignored: return QStringLiteral("Ignored");
    case TokenKind::Invalid: return QStringLiteral("Invalid");
    case TokenKind::OutsideText: return QStringLiteral("OutsideText");
    }
    return QStringLiteral("?");
}

QString sectionName(LexSection section)
{
    switch (section) {
    case LexSection::BeforeSymbols: return QStringLiteral("BeforeSymbols");
    case LexSection::Symbols: return QStringLiteral("Symbols");
    case LexSection::BetweenSections: return QStringLiteral("BetweenSections");
    case LexSection::Code: return QStringLiteral("Code");
    case LexSection::AfterEnd: return QStringLiteral("AfterEnd");
    }
    return QStringLiteral("?");
}

// Each token as "Kind:text" ("Identifier+call:text" for a call); "/" separates lines.
QStringList render(const QString& line, const LexedLine& lexed)
{
    QStringList tokens;
    for (const LexToken& token : lexed.tokens) {
        // Token start and length are offsets within this line, so the token's text is cut from the
        // line, not from the whole cog.
        tokens.append(kindName(token.kind) + (token.opensCall ? QStringLiteral("+call") : QString()) + QLatin1Char(':')
            + line.mid(token.start, token.length));
    }
    return tokens;
}

// Lexed first in the code rows so that the compared line starts inside the code section.
const QString codePrefix = QStringLiteral("symbols\nend\ncode");

}

class TestCogLexer : public QObject {
    Q_OBJECT

private slots:
    void lexLines_data();
    void lexLines();
    void negativeStateStartsBeforeSymbols();
    void agreesWithTheCheckerOnRealCogs_data();
    void agreesWithTheCheckerOnRealCogs();
    void stateAfterSkippedLines_data();
    void stateAfterSkippedLines();
};

void TestCogLexer::lexLines_data()
{
    // Rows whose lines hold "\n" are lexed as several lines, each with the previous line's end
    // state; endSection is the section after the last of them.
    QTest::addColumn<QString>("prefix"); // lines lexed first, not compared
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("endSection");

    // Before "symbols": the line reader's rules.
    QTest::newRow("before: hash remark") << ""
                                         << "# a remark" << QStringList{"Comment:# a remark"} << "BeforeSymbols";
    QTest::newRow("before: semicolon remark") << ""
                                              << "; a remark" << QStringList{"Comment:; a remark"} << "BeforeSymbols";
    QTest::newRow("before: slashes are no remark")
        << ""
        << "// remark" << QStringList{"OutsideText://", "OutsideText:remark"} << "BeforeSymbols";
    // The leading blanks make no token; the remark starts at "#" and runs to the end of the line.
    QTest::newRow("before: indented hash cuts the line")
        << ""
        << "   # remark" << QStringList{"Comment:# remark"} << "BeforeSymbols";
    // The first flags line is lexed as the keyword "flags=", equals sign included, followed by its
    // number.
    QTest::newRow("before: flags") << ""
                                   << "flags=0x240" << QStringList{"SectionKeyword:flags=", "Number:0x240"}
                                   << "BeforeSymbols";
    // After one flags line, a second is no keyword: the whole line becomes a single OutsideText
    // token.
    QTest::newRow("before: second flags line")
        << "flags=0x240"
        << "flags=0x40" << QStringList{"OutsideText:flags=0x40"} << "BeforeSymbols";
    QTest::newRow("before: symbols in any case") << ""
                                                 << "SYMBOLS" << QStringList{"SectionKeyword:SYMBOLS"} << "Symbols";
    // A line of blanks ending in CR yields no tokens, so CR LF line ends leave no stray token.
    QTest::newRow("before: blank line") << ""
                                        << "  \r" << QStringList{} << "BeforeSymbols";

    // The symbols section.
    QTest::newRow("symbols: linked thing")
        << "symbols"
        << "thing door linkid=1 mask=0x448"
        << QStringList{"SymbolType:thing", "Identifier:door", "SymbolExtension:linkid", "Operator:=", "Number:1",
               "SymbolExtension:mask", "Operator:=", "Number:0x448"}
        << "Symbols";
    QTest::newRow("symbols: resource with default")
        << "symbols"
        << "sound snd=set_hi2.wav\tlocal"
        << QStringList{"SymbolType:sound", "Identifier:snd", "Operator:=", "SymbolValue:set_hi2.wav",
               "SymbolExtension:local"}
        << "Symbols";
    QTest::newRow("symbols: negative default")
        << "symbols"
        << "flex f=-1" << QStringList{"SymbolType:flex", "Identifier:f", "Operator:=", "Number:-1"} << "Symbols";
    QTest::newRow("symbols: message") << "symbols"
                                      << "message startup" << QStringList{"SymbolType:message", "MessageName:startup"}
                                      << "Symbols";
    // This name is lexed as an Identifier, not a MessageName, so only some message names get the
    // MessageName kind.
    QTest::newRow("symbols: message of the expansion")
        << "symbols"
        << "message playeraction" << QStringList{"SymbolType:message", "Identifier:playeraction"} << "Symbols";
    // After "desc=" only the first word is the value; the words that follow are Ignored.
    QTest::newRow("symbols: words after desc are ignored")
        << "symbols"
        << "flex speed=2.0 desc=speed of doors"
        << QStringList{"SymbolType:flex", "Identifier:speed", "Operator:=", "Number:2.0", "SymbolExtension:desc",
               "Operator:=", "SymbolValue:speed", "Ignored:of", "Ignored:doors"}
        << "Symbols";
    // With an unknown type every word on the line is Ignored, the type word included.
    QTest::newRow("symbols: unknown type skips the line")
        << "symbols"
        << "string s local" << QStringList{"Ignored:string", "Ignored:s", "Ignored:local"} << "Symbols";
    // In the symbols section "//" is no remark; it and what follows are Ignored words.
    QTest::newRow("symbols: slashes are words")
        << "symbols"
        << "int a local // note"
        << QStringList{"SymbolType:int", "Identifier:a", "SymbolExtension:local", "Ignored://", "Ignored:note"}
        << "Symbols";
    QTest::newRow("symbols: hash cuts the line")
        << "symbols"
        << "int a # note" << QStringList{"SymbolType:int", "Identifier:a", "Comment:# note"} << "Symbols";
    QTest::newRow("symbols: comma separates")
        << "symbols"
        << "int a,local" << QStringList{"SymbolType:int", "Identifier:a", "Operator:,", "SymbolExtension:local"}
        << "Symbols";
    // "End" closes the symbols in any letter case; the extra word is Ignored and the state moves
    // to BetweenSections.
    QTest::newRow("symbols: end") << "symbols"
                                  << "End  extra" << QStringList{"SectionKeyword:End", "Ignored:extra"}
                                  << "BetweenSections";
    // The backslash itself makes no token, and the next line goes on with the same declaration, so
    // "linkid" is still an extension.
    QTest::newRow("symbols: backslash joins a declaration")
        << "symbols"
        << "thing door \\\nlinkid=1"
        << QStringList{"SymbolType:thing", "Identifier:door", "/", "SymbolExtension:linkid", "Operator:=", "Number:1"}
        << "Symbols";
    // A remark ending in a backslash carries over: the whole next line is a remark too.
    QTest::newRow("symbols: backslash joins a remark")
        << "symbols"
        << "# remark \\\nint a" << QStringList{"Comment:# remark \\", "/", "Comment:int a"} << "Symbols";
    // "code" right after a declaration moves to the code section without an "end" line in between.
    QTest::newRow("symbols: code without end") << "symbols\nint a"
                                               << "code" << QStringList{"SectionKeyword:code"} << "Code";

    // Between the symbols' end and "code".
    QTest::newRow("between: remark") << "symbols\nend"
                                     << "# remark" << QStringList{"Comment:# remark"} << "BetweenSections";
    QTest::newRow("between: slashes") << "symbols\nend"
                                      << "// remark" << QStringList{"OutsideText://", "OutsideText:remark"}
                                      << "BetweenSections";
    // The rest of the "code" line, commas included, is one OutsideText token.
    QTest::newRow("between: rest of the code line is discarded")
        << "symbols\nend"
        << "code  whatever, here" << QStringList{"SectionKeyword:code", "OutsideText:whatever, here"} << "Code";

    // The code section: the scanner's rules.
    QTest::newRow("code: call and remark") << codePrefix << "Sleep(0.5); // wait"
                                           << QStringList{"Identifier+call:Sleep", "Operator:(", "Number:0.5",
                                                  "Operator:)", "Operator:;", "Comment:// wait"}
                                           << "Code";
    QTest::newRow("code: call with a blank before the parenthesis")
        << codePrefix << "Sleep (1);"
        << QStringList{"Identifier+call:Sleep", "Operator:(", "Number:1", "Operator:)", "Operator:;"} << "Code";
    QTest::newRow("code: label") << codePrefix << "startup:" << QStringList{"Label:startup", "Operator::"} << "Code";
    // A blank between a name and its colon still makes the name a label.
    QTest::newRow("code: label with a blank")
        << codePrefix << "done :" << QStringList{"Label:done", "Operator::"} << "Code";
    QTest::newRow("code: keywords in any case")
        << codePrefix << "IF (x == 0x10) Return;"
        << QStringList{"ControlKeyword:IF", "Operator:(", "Identifier:x", "Operator:==", "Number:0x10", "Operator:)",
               "ControlKeyword:Return", "Operator:;"}
        << "Code";
    QTest::newRow("code: message name") << codePrefix << "SendMessage(c, user0);"
                                        << QStringList{"Identifier+call:SendMessage", "Operator:(", "Identifier:c",
                                               "Operator:,", "MessageName:user0", "Operator:)", "Operator:;"}
                                        << "Code";
    QTest::newRow("code: string holds hash and slashes")
        << codePrefix << "Print(\"a # b // c\");"
        << QStringList{"Identifier+call:Print", "Operator:(", "String:\"a # b // c\"", "Operator:)", "Operator:;"}
        << "Code";
    QTest::newRow("code: vector") << codePrefix << "v = '1 2 3';"
                                  << QStringList{"Identifier:v", "Operator:=", "Vector:'1 2 3'", "Operator:;"}
                                  << "Code";
    QTest::newRow("code: numbers") << codePrefix << "x = 1.5e3 + .5 - 010;"
                                   << QStringList{"Identifier:x", "Operator:=", "Number:1.5e3", "Operator:+",
                                          "Number:.5", "Operator:-", "Number:010", "Operator:;"}
                                   << "Code";
    // Tokens the grammar rejects are still whole tokens of their own, so "++" and "+=" each come
    // out as one Invalid token.
    QTest::newRow("code: operators the grammar rejects")
        << codePrefix << "x++; y += 1; z = ~a.b;"
        << QStringList{"Identifier:x", "Invalid:++", "Operator:;", "Identifier:y", "Invalid:+=", "Number:1",
               "Operator:;", "Identifier:z", "Operator:=", "Invalid:~", "Identifier:a", "Invalid:.", "Identifier:b",
               "Operator:;"}
        << "Code";
    QTest::newRow("code: break") << codePrefix << "break;" << QStringList{"Invalid:break", "Operator:;"} << "Code";
    QTest::newRow("code: dropped characters")
        << codePrefix << "a @ b ?" << QStringList{"Identifier:a", "Invalid:@", "Identifier:b", "Invalid:?"} << "Code";
    // A letter outside ASCII is an Invalid token and never part of a name.
    QTest::newRow("code: character outside ASCII")
        << codePrefix << QString::fromUtf8("a = \xc3\xa9;")
        << QStringList{"Identifier:a", "Operator:=", QString::fromUtf8("Invalid:\xc3\xa9"), "Operator:;"} << "Code";
    // Only "end" is a keyword; "# tail" after it is OutsideText, not a remark.
    QTest::newRow("code: end") << codePrefix << "end # tail" << QStringList{"SectionKeyword:end", "OutsideText:# tail"}
                               << "AfterEnd";
    // "END" ends the code even in the middle of a line, after other statements.
    QTest::newRow("code: end in the middle of a line")
        << codePrefix << "return; END stuff"
        << QStringList{"ControlKeyword:return", "Operator:;", "SectionKeyword:END", "OutsideText:stuff"} << "AfterEnd";
    QTest::newRow("code: end inside a word is a name")
        << codePrefix << "ending = 1;" << QStringList{"Identifier:ending", "Operator:=", "Number:1", "Operator:;"}
        << "Code";
    // A string left open at the end of a line carries over: the next line starts inside it, with
    // "/" marking the line break in the expected list.
    QTest::newRow("code: string across lines") << codePrefix << "Print(\"one\ntwo\");"
                                               << QStringList{"Identifier+call:Print", "Operator:(", "String:\"one",
                                                      "/", "String:two\"", "Operator:)", "Operator:;"}
                                               << "Code";
    QTest::newRow("code: vector across lines")
        << codePrefix << "v = '1\n2 3';"
        << QStringList{"Identifier:v", "Operator:=", "Vector:'1", "/", "Vector:2 3'", "Operator:;"} << "Code";
    // Because the state remembers the open string, "end" on the next line stays part of the string
    // and the code goes on.
    QTest::newRow("code: end inside a string does not end the code")
        << codePrefix << "Print(\"the\nend\");"
        << QStringList{"Identifier+call:Print", "Operator:(", "String:\"the", "/", "String:end\"", "Operator:)",
               "Operator:;"}
        << "Code";
    // In code a backslash joins nothing: it is an Invalid token, and the next line is lexed fresh,
    // so "#" starts a remark.
    QTest::newRow("code: backslash does not join lines")
        << codePrefix << "a = 1; \\\n# remark"
        << QStringList{"Identifier:a", "Operator:=", "Number:1", "Operator:;", "Invalid:\\", "/", "Comment:# remark"}
        << "Code";
    // After the code's end the whole line is one OutsideText token, even if it looks like a label
    // and a call.
    QTest::newRow("after end: everything is outside") << codePrefix + QStringLiteral("\nend") << "lost:  Sleep(1);"
                                                      << QStringList{"OutsideText:lost:  Sleep(1);"} << "AfterEnd";
}

void TestCogLexer::lexLines()
{
    QFETCH(QString, prefix);
    QFETCH(QString, lines);
    QFETCH(QStringList, expected);
    QFETCH(QString, endSection);

    // The prefix lines are lexed only to reach their end state; their tokens are thrown away.
    int state = initialLexState;
    if (!prefix.isEmpty()) {
        for (const QString& line : prefix.split(QLatin1Char('\n')))
            state = lexCogLine(line, state).endState;
    }
    QStringList actual;
    const QStringList lexedLines = lines.split(QLatin1Char('\n'));
    // Each line is lexed with the state the previous line ended in, as the colouring does, and "/"
    // marks each line break in the rendered list.
    for (int i = 0; i < lexedLines.size(); ++i) {
        if (i > 0)
            actual.append(QStringLiteral("/"));
        const LexedLine lexed = lexCogLine(lexedLines.at(i), state);
        actual += render(lexedLines.at(i), lexed);
        state = lexed.endState;
    }
    QCOMPARE(actual, expected);
    QCOMPARE(sectionName(sectionOfState(state)), endSection);
}

void TestCogLexer::negativeStateStartsBeforeSymbols()
{
    // A highlighter hands -1 for the first line.
    const LexedLine lexed = lexCogLine(u"symbols", -1);
    QCOMPARE(lexed.tokens.size(), 1);
    QCOMPARE(lexed.tokens.first().kind, TokenKind::SectionKeyword);
    // The state at the end of the line must already be in the symbols section, so -1 is read like
    // initialLexState.
    QCOMPARE(sectionOfState(lexed.endState), LexSection::Symbols);
}

void TestCogLexer::agreesWithTheCheckerOnRealCogs_data()
{
    QTest::addColumn<QString>("path");
    const QDir cogs(QStringLiteral(MIRLET_TEST_DATA "/cogs"));
    // A _data function failing on QVERIFY aborts the test, so an empty or missing cog directory is
    // reported instead of silently running no rows.
    const QStringList files = cogs.entryList({QStringLiteral("*.cog")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << cogs.filePath(file);
}

// Colouring line by line must put the sections and the code tokens where the checker reads them.
void TestCogLexer::agreesWithTheCheckerOnRealCogs()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reading the file as Latin-1 maps each byte to one character, so offsets mean the same to the
    // lexer and to the checker.
    const QString text = QString::fromLatin1(file.readAll());
    // lineStart takes a one-based line number and gives its absolute offset; lineOf maps an offset
    // back to its one-based line.
    const TextPositions positions(text);
    const CogLayout layout = readCogLayout(text);
    QVERIFY(layout.codeStart >= 0);
    const ScannedCode scanned = scanCode(text, layout.codeStart);

    QSet<QPair<int, int>> lexedSpans; // absolute start and length of each token
    int state = initialLexState;
    int codeLine = 0;
    int endLine = 0;
    // Splitting only at LF leaves any CR at the end of a line, so line starts stay exact absolute
    // offsets into text.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const LexedLine lexed = lexCogLine(lines.at(i), state);
        int previousEnd = 0;
        for (const LexToken& token : lexed.tokens) {
            // Each token must be non-empty, start no earlier than where the previous one ended and
            // stay within its line.
            QVERIFY2(token.length > 0 && token.start >= previousEnd && token.start + token.length <= lines.at(i).size(),
                qPrintable(QStringLiteral("line %1").arg(i + 1)));
            previousEnd = token.start + token.length;
            lexedSpans.insert({positions.lineStart(i + 1) + token.start, token.length});
        }
        // The code line is the one at which the state first passes into Code; it must be the line
        // where readCogLayout found the code keyword.
        if (sectionOfState(state) != LexSection::Code && sectionOfState(lexed.endState) == LexSection::Code)
            codeLine = i + 1;
        if (sectionOfState(state) == LexSection::Code && sectionOfState(lexed.endState) == LexSection::AfterEnd)
            endLine = i + 1;
        state = lexed.endState;
    }
    QCOMPARE(codeLine, positions.lineOf(layout.codeKeywordStart));
    // A negative endKeywordStart means the scanner found no end, so the lexer must never pass into
    // AfterEnd and endLine stays 0.
    QCOMPARE(endLine, scanned.endKeywordStart < 0 ? 0 : positions.lineOf(scanned.endKeywordStart));
    for (const CodeToken& token : scanned.tokens) {
        // Each scanner token must match a lexer token with the same absolute start and length; the
        // lexer may still produce more tokens, such as remarks and declarations.
        QVERIFY2(lexedSpans.contains({token.start, token.length}),
            qPrintable(QStringLiteral("line %1: %2")
                           .arg(positions.lineOf(token.start))
                           .arg(text.mid(token.start, token.length))));
    }
}

namespace {

// The state before each line and after the last, lexed one line after the other as the colouring
// does: lines end at CR LF, CR or LF, and each is lexed up to maxLineBytes.
struct LineStates {
    // Byte offsets at which each line begins; before holds the state in force at each of them.
    QVector<long> lineStarts;
    QVector<int> before;
    // The state after the last line, or initialLexState when the text is empty.
    int after = initialLexState;
};

LineStates lexEveryLine(const QByteArray& text, long maxLineBytes)
{
    LineStates states;
    int state = initialLexState;
    long pos = 0;
    // A text ending in a line break gets no empty line after it, since the loop stops once pos
    // reaches the end.
    while (pos < text.size()) {
        states.lineStarts.append(pos);
        states.before.append(state);
        long end = pos;
        while (end < text.size() && text.at(end) != '\r' && text.at(end) != '\n')
            ++end;
        // Only the part of the line that lexedLength allows under maxLineBytes is lexed; the bytes
        // beyond it do not change the state.
        const long lexed = lexedLength(text.constData() + pos, end - pos, maxLineBytes);
        state = lexCogLine(QString::fromUtf8(text.constData() + pos, lexed), state).endState;
        pos = end;
        // CR, LF and CR LF each end one line, while LF followed by CR ends two: "a\n\rb" gives
        // "a", an empty line and "b".
        if (pos < text.size() && text.at(pos) == '\r')
            ++pos;
        if (pos < text.size() && text.at(pos) == '\n')
            ++pos;
    }
    states.after = state;
    return states;
}

}

void TestCogLexer::stateAfterSkippedLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxLineBytes");
    const QByteArray code = "symbols\r\nmessage startup\r\nend\r\ncode\r\nstartup:\r\n";
    QTest::newRow("a string over lines hides an end") << code + "Print(\"the\r\nend\r\n\");\r\nend\r\nx" << 1024;
    QTest::newRow("a vector over lines") << code + "v = '1 2\n3';\nend" << 1024;
    QTest::newRow("names that hold end") << code + "SendMessage(x);\nendx = 1;\nx_end();\nlegend end" << 1024;
    // Whether these forms end the code is up to the lexer; the test only asks lexStateAfter to
    // agree with lexing every line.
    QTest::newRow("end in any case, after a number or a dot") << code + "a = 1end;\nb.END\nc = 0x1End\nEnD" << 1024;
    QTest::newRow("end and quotes in comments")
        << code + "# the end\n// don't \"stop\"\nx = 1; # 'end'\nreturn;" << 1024;
    QTest::newRow("end after a letter of another alphabet")
        << code + "x = 1; \xc3\xa9" + QByteArray("end\nreturn;") << 1024;
    QTest::newRow("CR alone and LF CR") << code + "Sleep(1);\r\"a\n\rb\";\r\rend\n" << 1024;
    QTest::newRow("a quote past the lexed part of a long line")
        << code + "x = 1;                    \"\nend\n\"\nend" << 16;
    QTest::newRow("a name cut back to end by the lexed part of a long line")
        << code + "x = 1;       endTrigger();\nreturn;" << 16;
    QTest::newRow("a long name before end") << code + QByteArray(100, 'a') + " end\n" + QByteArray(100, '1') + "end\n"
                                            << 1024;
    QTest::newRow("end in the symbols section") << QByteArray("symbols\nint end\nend\ncode\nend\nlost \"") << 1024;
    QTest::newRow("no code") << QByteArray("# remark\nflags=0x40\nsymbols\nthing t\n") << 1024;
    const QDir cogs(QStringLiteral(MIRLET_TEST_DATA "/cogs"));
    for (const QString& file : cogs.entryList({QStringLiteral("*.cog")}, QDir::Files, QDir::Name)) {
        QFile cog(cogs.filePath(file));
        QVERIFY(cog.open(QIODevice::ReadOnly));
        // Real cogs read as Latin-1 and re-encoded as UTF-8, so bytes above 127 become two-byte
        // sequences; the limit is 16 KiB per line.
        QTest::newRow(qPrintable(file)) << QString::fromLatin1(cog.readAll()).toUtf8() << 16 * 1024;
    }
}

// Passing lines over must reach the state lexing every line reaches, from any line to any other.
void TestCogLexer::stateAfterSkippedLines()
{
    QFETCH(QByteArray, text);
    QFETCH(int, maxLineBytes);
    const LineStates states = lexEveryLine(text, maxLineBytes);
    for (int line = 0; line < states.lineStarts.size(); ++line) {
        const long start = states.lineStarts.at(line);
        // Skipping from the start of the text to a line's first byte must give the state lexing
        // every line has before that line.
        QCOMPARE(lexStateAfter(text.constData(), start, initialLexState, maxLineBytes), states.before.at(line));
        // Skipping from that line, with its state, to the end of the text must give the same final
        // state as lexing every line.
        QCOMPARE(lexStateAfter(text.constData() + start, text.size() - start, states.before.at(line), maxLineBytes),
            states.after);
    }
}

QTEST_GUILESS_MAIN(TestCogLexer)
#include "tst_check_lexer.moc"
