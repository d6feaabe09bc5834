/*
 * Tests the text fixes the checker offers. applyFixes_data drives coglang::applyFixes over the six
 * letters "abcdef" with hand-made findings, checking how overlapping, touching and out-of-range
 * edits are chosen; the result is a FixedText holding the new text and the indices of the findings
 * whose fixes were made. fixedCogChecksClean runs checkCog on whole cogs, requires a fix on every
 * finding, applies them all and expects both a given text and a second check with no findings.
 * noFixWhereTheMendingIsUncertain picks the findings of one kind by enum name and requires none of
 * them to carry a fix.
 */
#include "check/CogChecker.h"
#include "check/Fixes.h"

#include <QMetaEnum>
#include <QTest>

using namespace coglang;

// Registering the vector of findings with Qt's meta-type system lets it serve as a QTest data
// column and be read back by QFETCH.
Q_DECLARE_METATYPE(QVector<coglang::Finding>)

namespace {

// Builds a finding whose only set part is the fix: a span of length characters from offset in the
// original text, replaced by replacement; the last Fix member is left empty because applyFixes is
// tested here on spans and text alone.
Finding withFix(int offset, int length, const QString& replacement)
{
    Finding finding;
    finding.fix = Fix{offset, length, replacement, {}};
    return finding;
}

}

class TestFixes : public QObject {
    Q_OBJECT

private slots:
    void applyFixes_data();
    void applyFixes();
    void fixedCogChecksClean_data();
    void fixedCogChecksClean();
    void noFixWhereTheMendingIsUncertain_data();
    void noFixWhereTheMendingIsUncertain();
};

void TestFixes::applyFixes_data()
{
    QTest::addColumn<QVector<Finding>>("findings");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QVector<int>>("applied");

    // The text is always "abcdef".
    QTest::newRow("none") << QVector<Finding>{Finding{}} << "abcdef" << QVector<int>{};
    // Offsets all refer to the original text, so order does not matter: "a" at 0 becomes "A", "+"
    // is inserted before "c" at 2 and "ef" at 4 becomes "EF!", giving "Ab+cdEF!"; indices come
    // back in the order of the findings.
    QTest::newRow("in any order") << QVector<Finding>{withFix(0, 1, "A"), withFix(4, 2, "EF!"), withFix(2, 0, "+")}
                                  << "Ab+cdEF!" << QVector<int>{0, 1, 2};
    // Spans [1,3) and [3,4) only touch, so both apply: "bc" becomes "x" and "d" becomes "y",
    // giving "axyef".
    QTest::newRow("side by side") << QVector<Finding>{withFix(1, 2, "x"), withFix(3, 1, "y")} << "axyef"
                                  << QVector<int>{0, 1};
    // Spans [1,4) and [3,5) share "d", so only the later finding is applied: "de" becomes "y",
    // giving "abcyf", and applied lists index 1 alone.
    QTest::newRow("overlapping: the later one kept")
        << QVector<Finding>{withFix(1, 3, "x"), withFix(3, 2, "y")} << "abcyf" << QVector<int>{1};
    // Two insertions at the same offset count as a clash: only the first, index 0, is made, giving
    // "abxcdef".
    QTest::newRow("two insertions at one place")
        << QVector<Finding>{withFix(2, 0, "x"), withFix(2, 0, "y")} << "abxcdef" << QVector<int>{0};
    // An insertion at offset 2 clashes with a change starting at 2, and the change wins: "c"
    // becomes "C" and no "x" is added.
    QTest::newRow("insertion where a change starts")
        << QVector<Finding>{withFix(2, 0, "x"), withFix(2, 1, "C")} << "abCdef" << QVector<int>{1};
    // An insertion at the offset where a change ends does not clash: "ab" becomes "AB" and "x" is
    // inserted after it, so both indices are applied.
    QTest::newRow("insertion where a change ends")
        << QVector<Finding>{withFix(2, 0, "x"), withFix(0, 2, "AB")} << "ABxcdef" << QVector<int>{0, 1};
    // The span [5,7) runs past the six characters and is dropped, while an insertion at offset 6,
    // the very end, is allowed.
    QTest::newRow("past the end is left out")
        << QVector<Finding>{withFix(5, 2, "x"), withFix(6, 0, "!")} << "abcdef!" << QVector<int>{1};
}

void TestFixes::applyFixes()
{
    QFETCH(QVector<Finding>, findings);
    QFETCH(QString, expected);
    QFETCH(QVector<int>, applied);
    // Every row starts from the same six letters; applied holds indices into findings, in
    // ascending order in every row shown.
    const FixedText fixed = coglang::applyFixes(QStringLiteral("abcdef"), findings);
    QCOMPARE(fixed.text, expected);
    QCOMPARE(fixed.applied, applied);
}

void TestFixes::fixedCogChecksClean_data()
{
    QTest::addColumn<QString>("cog");
    QTest::addColumn<QString>("fixed");

    // Every row ends with this code section, which closes the symbols and uses speed in a startup
    // handler, so a fixed cog has nothing else for the checker to report.
    const QString code = QStringLiteral("end\ncode\nstartup:\n  Sleep(speed);\n  return;\nend\n");
    const QString startup = QStringLiteral("symbols\nmessage startup\n");
    // The default written after a blank gets "=" in place of the blank: "speed 2.0" becomes
    // "speed=2.0".
    QTest::newRow("default without =") << startup + "flex speed 2.0\n" + code << startup + "flex speed=2.0\n" + code;
    // A tab followed by a comma counts as one separator, and all of it is replaced by a single
    // "=".
    QTest::newRow("default without =, after a tab and a comma")
        << startup + "flex speed\t,2.0\n" + code << startup + "flex speed=2.0\n" + code;
    QTest::newRow("blanks around =") << startup + "flex speed = 2.0\n" + code << startup + "flex speed=2.0\n" + code;
    QTest::newRow("blank after =") << startup + "flex speed=\t2.0\n" + code << startup + "flex speed=2.0\n" + code;
    QTest::newRow("blank before =") << startup + "flex speed ,=2.0\n" + code << startup + "flex speed=2.0\n" + code;
    QTest::newRow("blanks around a linkid's =") << startup + "flex speed=2.0 local\nthing door linkid = 3\n" + code
                                                << startup + "flex speed=2.0 local\nthing door linkid=3\n" + code;
    QTest::newRow("blanks around the flags' =") << "flags = 0x240\n" + startup + "flex speed=2.0 local\n" + code
                                                << "flags=0x240\n" + startup + "flex speed=2.0 local\n" + code;
    // A hexadecimal int default is rewritten in decimal: 0x10 becomes 16.
    QTest::newRow("hexadecimal int default")
        << startup + "int speed=0x10 local\n" + code << startup + "int speed=16 local\n" + code;
    // The trailing "f" on a flex default is dropped, leaving the plain number 2.5.
    QTest::newRow("flex default with an f")
        << startup + "flex speed=2.5f local\n" + code << startup + "flex speed=2.5 local\n" + code;
    QTest::newRow("misspelt local") << startup + "flex speed=2.0 lcoal\n" + code
                                    << startup + "flex speed=2.0 local\n" + code;
    QTest::newRow("misspelt nolink") << startup + "flex speed=2.0 local\nthing door nolnik\n" + code
                                     << startup + "flex speed=2.0 local\nthing door nolink\n" + code;
    // "nolink" does not belong on a flex, so it is removed together with the blanks and tab before
    // it, leaving one blank before "local".
    QTest::newRow("link extension on a flex")
        << startup + "flex speed=2.0 \t nolink local\n" + code << startup + "flex speed=2.0 local\n" + code;
    // Before "symbols" slashes are no remark, so "//" is turned into "#", keeping the rest of the
    // line.
    QTest::newRow("// before symbols") << "// a door\n" + startup + "flex speed=2.0 local\n" + code
                                       << "# a door\n" + startup + "flex speed=2.0 local\n" + code;
    QTest::newRow("// between the sections")
        << startup + "flex speed=2.0 local\nend\n  // code follows\ncode\nstartup:\n  Sleep(speed);\n  return;\nend\n"
        << startup + "flex speed=2.0 local\nend\n  # code follows\ncode\nstartup:\n  Sleep(speed);\n  return;\nend\n";
    // The closest verb replaces the misspelt one in the letter case the author used: "Slep"
    // becomes "Sleep" with its capital S.
    QTest::newRow("misspelt verb, in the letter case written")
        << startup + "flex speed=2.0 local\nend\ncode\nstartup:\n  Slep(speed);\n  return;\nend\n"
        << startup + "flex speed=2.0 local\nend\ncode\nstartup:\n  Sleep(speed);\n  return;\nend\n";
    // Two swapped letters are mended too: "GetThnigSector" becomes "GetThingSector" inside a
    // nested call.
    QTest::newRow("verb with two letters swapped")
        << startup + "thing door\nend\ncode\nstartup:\n  PrintInt(GetThnigSector(door));\n  return;\nend\n"
        << startup + "thing door\nend\ncode\nstartup:\n  PrintInt(GetThingSector(door));\n  return;\nend\n";
    // The missing "message activated" is inserted right after the last message line, before "thing
    // door", not at the end of the section.
    QTest::newRow("handler without message: after the last message line")
        << "symbols\nmessage startup\nmessage killed\nthing door\nend\ncode\nstartup:\nkilled:\n  return;\n"
           "activated:\n  return;\nend\n"
        << "symbols\nmessage startup\nmessage killed\nmessage activated\nthing door\nend\ncode\nstartup:\n"
           "killed:\n  return;\nactivated:\n  return;\nend\n";
    // The new message line copies its neighbour's indentation, tabs and CR LF line end.
    QTest::newRow("handler without message: written like its neighbour")
        << "symbols\r\n  message\t\tstartup\r\nend\r\ncode\r\nstartup:\r\n  return;\r\nentered:\r\n  return;\r\nend\r\n"
        << "symbols\r\n  message\t\tstartup\r\n  message\t\tentered\r\nend\r\ncode\r\nstartup:\r\n  return;\r\n"
           "entered:\r\n  return;\r\nend\r\n";
    // With no message line yet, the declaration goes after the last symbol line and takes that
    // line's tab indentation.
    QTest::newRow("handler without message: no message line yet")
        << "symbols\n\tthing door\nend\ncode\nactivated:\n  return;\nend\n"
        << "symbols\n\tthing door\n\tmessage activated\nend\ncode\nactivated:\n  return;\nend\n";
    const QString verbs = QStringLiteral("symbols\nmessage startup\nthing player local\nend\ncode\nstartup:\n");
    // A verb named without parentheses gets "()" appended right after its name.
    QTest::newRow("verb without parentheses")
        << verbs + " player = GetLocalPlayerThing;\n PrintInt(player);\n return;\nend\n"
        << verbs + " player = GetLocalPlayerThing();\n PrintInt(player);\n return;\nend\n";
    // Both verbs on one line are mended, one inside a condition and one inside a sum.
    QTest::newRow("verbs without parentheses in a condition and a sum")
        << verbs + " if (GetSenderID != 1) Sleep(GetSenderRef + 1);\n return;\nend\n"
        << verbs + " if (GetSenderID() != 1) Sleep(GetSenderRef() + 1);\n return;\nend\n";
}

// Every finding of the cog carries a fix; made, they leave a cog the checker finds nothing in.
void TestFixes::fixedCogChecksClean()
{
    QFETCH(QString, cog);
    QFETCH(QString, fixed);
    const QVector<Finding> findings = checkCog(cog);
    // The row must produce findings at all; a cog the checker already finds clean would pass the
    // later checks without testing any fix.
    QVERIFY(!findings.isEmpty());
    for (const Finding& finding : findings)
        QVERIFY2(finding.fix, qPrintable(finding.message));
    const FixedText result = coglang::applyFixes(cog, findings);
    QCOMPARE(result.text, fixed);
    // Checking the fixed text again makes sure no fix adds a finding of its own.
    QCOMPARE(checkCog(result.text).size(), 0);
}

void TestFixes::noFixWhereTheMendingIsUncertain_data()
{
    QTest::addColumn<QString>("cog");
    QTest::addColumn<QString>("kind"); // of the finding that must carry no fix

    // The same code section as in fixedCogChecksClean_data, so the only findings come from each
    // row's altered line.
    const QString code = QStringLiteral("end\ncode\nstartup:\n  Sleep(speed);\n  return;\nend\n");
    const QString startup = QStringLiteral("symbols\nmessage startup\n");
    QTest::newRow("= with nothing after it") << startup + "flex speed =\n" + code << "BlanksAroundEquals";
    QTest::newRow("= before an extension") << startup + "flex speed = local\n" + code << "BlanksAroundEquals";
    // Joining the blanks would give "speed=0.5" on an int, still a misread default, so no fix is
    // offered for the blanks.
    QTest::newRow("joined default still misread") << startup + "int speed = 0.5\n" + code << "BlanksAroundEquals";
    // The value sits on the next line after a backslash, so the blank after "=" is not simply
    // removed.
    QTest::newRow("value on the next line") << startup + "flex speed= \\\n2.0\n" + code << "BlanksAroundEquals";
    QTest::newRow("flags without any value") << "flags\n" + startup + "flex speed=2\n" + code << "FlagsWithoutValue";
    QTest::newRow("int default with a fraction") << startup + "int speed=0.5\n" + code << "MisreadDefault";
    QTest::newRow("vector default") << startup + "vector speed=(1/0/0)\n" + code << "MisreadDefault";
    QTest::newRow("link misspelt on a flex") << startup + "flex speed=2 nolnik\n" + code << "MisspeltExtension";
    QTest::newRow("extension misspelt on a message")
        << startup + "message killed lcoal\nflex speed=2\n" + code << "MisspeltExtension";
    QTest::newRow("text before symbols") << "door cog\n" + startup + "flex speed=2\n" + code << "TextBeforeSymbols";
    QTest::newRow("no verb close") << startup + "flex speed=2\nend\ncode\nstartup:\n  Frobnicate(speed);\nend\n"
                                   << "UnknownVerb";
    // "Sleep" is close in spelling, but the call passes two arguments, so the replacement is not
    // offered.
    QTest::newRow("close verb takes other arguments")
        << startup + "flex speed=2\nend\ncode\nstartup:\n  Slep(speed, 1);\nend\n"
        << "UnknownVerb";
    // "entered" is the target of a call, so declaring it as a message is not offered as a fix.
    QTest::newRow("label the code jumps to")
        << startup + "flex speed=2\nend\ncode\nstartup:\n  call entered;\n  return;\nentered:\n  return;\nend\n"
        << "UndeclaredMessageLabel";
    const QString vectorLocal = QStringLiteral("symbols\nvector v local\nend\ncode\n");
    // Which arguments were meant is for the author to say.
    QTest::newRow("verb that takes arguments") << vectorLocal + "v = GetThingPos;\nend\n"
                                               << "VerbWithoutParentheses";
    // "GetSenderRef()[1]" would index the result, not the verb's slot.
    QTest::newRow("verb indexed") << vectorLocal + "v = GetSenderRef[1];\nend\n"
                                  << "VerbWithoutParentheses";
}

// A fix is offered only where what the author meant is plain and mending it adds no new problem.
void TestFixes::noFixWhereTheMendingIsUncertain()
{
    QFETCH(QString, cog);
    QFETCH(QString, kind);
    bool found = false;
    for (const Finding& finding : checkCog(cog)) {
        // Kinds are matched by their enum key names through QMetaEnum, so FindingKind must be
        // registered with Qt's meta-object system for any row to match.
        if (QString::fromLatin1(QMetaEnum::fromType<FindingKind>().valueToKey(int(finding.kind))) != kind)
            continue;
        // Every finding of the kind is checked, not only the first; found keeps the test from
        // passing when the checker no longer reports that kind at all.
        found = true;
        QVERIFY2(!finding.fix, qPrintable(finding.fix ? finding.fix->title : QString()));
    }
    QVERIFY2(found, "the finding is not reported at all");
}

QTEST_GUILESS_MAIN(TestFixes)
#include "tst_check_fixes.moc"
