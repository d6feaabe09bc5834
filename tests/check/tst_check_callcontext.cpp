/*
 * Tests callContextAt, which for a caret position in cog source reports whether the caret is
 * inside a call's argument list. It also gives the call's name in lower case, where the name and
 * its opening parenthesis sit, and which argument holds the caret. Each data row is a code
 * fragment placed under a fixed symbols, message and code header, with "|" marking the caret. A
 * second test sweeps every position of unfinished text, plus two positions out of range.
 */
#include "check/CallContext.h"

#include <QTest>

using namespace coglang;

class TestCallContext : public QObject {
    Q_OBJECT

private slots:
    void context_data();
    void context();
    void everyPositionOfAnUnfinishedCallIsSafe();
};

void TestCallContext::context_data()
{
    QTest::addColumn<QString>("code"); // the code section; "|" marks the caret
    QTest::addColumn<bool>("insideCall");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("argumentIndex");

    // When the caret is not in a call, the expected name is empty and the argument index is 0.
    QTest::newRow("first argument") << "SetWallCel(|" << true << "setwallcel" << 0;
    QTest::newRow("inside the first argument") << "SetWallCel(swi|tch, 1);" << true << "setwallcel" << 0;
    QTest::newRow("second argument") << "SetWallCel(switch, |1);" << true << "setwallcel" << 1;
    QTest::newRow("before the parenthesis") << "SetWallCel|(switch, 1);" << false << "" << 0;
    QTest::newRow("after the closing parenthesis") << "SetWallCel(switch, 1)|;" << false << "" << 0;
    QTest::newRow("inner call") << "PlaySoundPos(snd, SurfaceCenter(|s), 1);" << true << "surfacecenter" << 0;
    QTest::newRow("back in the outer call")
        << "PlaySoundPos(snd, SurfaceCenter(s), |1);" << true << "playsoundpos" << 2;
    // Parentheses with no name before them only group, and commas inside them or inside [] do not
    // move to the next argument.
    QTest::newRow("grouping parentheses keep the argument")
        << "MoveToFrame(door, (a + b, |c), 1);" << true << "movetoframe" << 1;
    QTest::newRow("comma of an index does not count") << "Sleep(delay[1, 2] + |x);" << true << "sleep" << 0;
    QTest::newRow("inside an index") << "Sleep(delay[|1]);" << true << "sleep" << 0;
    // Commas and parentheses inside double-quoted strings, single-quoted vectors and # remarks up
    // to the line's end are ignored.
    QTest::newRow("comma and parenthesis in a string") << "Print(\"a, (b\", |x);" << true << "print" << 1;
    QTest::newRow("caret in a string") << "Print(\"a, |b\");" << true << "print" << 0;
    QTest::newRow("comma in a vector") << "SetThingVel(t, '1,2', |v);" << true << "setthingvel" << 2;
    QTest::newRow("comma in a remark") << "SetThingVel(t, # a, (b\n |v);" << true << "setthingvel" << 1;
    QTest::newRow("call across lines") << "MoveToFrame(door,\n  1,\n  |speed);" << true << "movetoframe" << 2;
    QTest::newRow("condition is no call") << "if (|a) b = 1;" << false << "" << 0;
    QTest::newRow("call in a condition") << "if (IsMoving(|a)) b = 1;" << true << "ismoving" << 0;
    // A semicolon ends every open call, and after the code section's end no position is inside a
    // call.
    QTest::newRow("a statement end closes open calls") << "Sleep(1;\nPrint(|" << true << "print" << 0;
    QTest::newRow("open call cut by a semicolon") << "Sleep(1;\na = |b;" << false << "" << 0;
    QTest::newRow("after the code's end") << "Sleep(1);\nend\nSleep(|" << false << "" << 0;
}

void TestCallContext::context()
{
    QFETCH(QString, code);
    QFETCH(bool, insideCall);
    QFETCH(QString, name);
    QFETCH(int, argumentIndex);

    // The header puts the fragment in the code section after a startup label. Removing the bar
    // makes the caret the index of the character that followed it.
    QString text = QStringLiteral("symbols\nmessage startup\nend\ncode\nstartup:\n") + code;
    const int caret = int(text.indexOf(QLatin1Char('|')));
    text.remove(caret, 1);
    const CallContext context = callContextAt(text, caret);
    QCOMPARE(context.insideCall, insideCall);
    QCOMPARE(context.name, name);
    QCOMPARE(context.argumentIndex, argumentIndex);
    if (insideCall) {
        // nameStart points at the name as written, lowered for comparison. For example,
        // "SetWallCel" there reads "setwallcel".
        QCOMPARE(text.mid(context.nameStart, name.size()).toLower(), name);
        QCOMPARE(text.at(context.openParen), QLatin1Char('('));
    }
}

void TestCallContext::everyPositionOfAnUnfinishedCallIsSafe()
{
    // While typing, the text before and after the caret is unfinished: no position may fail, and a
    // position in the symbols section is never inside a call.
    const QString text = QStringLiteral("symbols\nthing a=Sleep(1)\nend\ncode\nPrint(\"x, SetPulse('1 (");
    // Adding 5 skips "code\n", so codeStart is the index of the "P" of Print.
    const int codeStart = int(text.indexOf(QLatin1String("code\n"))) + 5;
    for (int position = 0; position <= text.size(); ++position) {
        const CallContext context = callContextAt(text, position);
        // "Print(" covers codeStart to codeStart+5, so positions from codeStart+6 on are inside
        // the call. That includes the unclosed string holding SetPulse('1 (, which does not open a
        // further call.
        QCOMPARE(context.insideCall, position > codeStart + 5);
    }
    // Positions before the text or past its end report no call.
    QVERIFY(!callContextAt(text, -1).insideCall);
    QVERIFY(!callContextAt(text, int(text.size()) + 1).insideCall);
}

QTEST_GUILESS_MAIN(TestCallContext)
#include "tst_check_callcontext.moc"
