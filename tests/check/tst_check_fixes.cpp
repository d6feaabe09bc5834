#include "check/CogChecker.h"
#include "check/Fixes.h"

#include <QTest>

using namespace coglang;

Q_DECLARE_METATYPE(QVector<coglang::Finding>)

namespace {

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
};

void TestFixes::applyFixes_data()
{
    QTest::addColumn<QVector<Finding>>("findings");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QVector<int>>("applied");

    // The text is always "abcdef".
    QTest::newRow("none") << QVector<Finding>{Finding{}} << "abcdef" << QVector<int>{};
    QTest::newRow("in any order") << QVector<Finding>{withFix(0, 1, "A"), withFix(4, 2, "EF!"), withFix(2, 0, "+")}
                                  << "Ab+cdEF!" << QVector<int>{0, 1, 2};
    QTest::newRow("side by side") << QVector<Finding>{withFix(1, 2, "x"), withFix(3, 1, "y")} << "axyef"
                                  << QVector<int>{0, 1};
    QTest::newRow("overlapping: the later one kept")
        << QVector<Finding>{withFix(1, 3, "x"), withFix(3, 2, "y")} << "abcyf" << QVector<int>{1};
    QTest::newRow("two insertions at one place")
        << QVector<Finding>{withFix(2, 0, "x"), withFix(2, 0, "y")} << "abxcdef" << QVector<int>{0};
    QTest::newRow("insertion where a change starts")
        << QVector<Finding>{withFix(2, 0, "x"), withFix(2, 1, "C")} << "abCdef" << QVector<int>{1};
    QTest::newRow("insertion where a change ends")
        << QVector<Finding>{withFix(2, 0, "x"), withFix(0, 2, "AB")} << "ABxcdef" << QVector<int>{0, 1};
    QTest::newRow("past the end is left out")
        << QVector<Finding>{withFix(5, 2, "x"), withFix(6, 0, "!")} << "abcdef!" << QVector<int>{1};
}

void TestFixes::applyFixes()
{
    QFETCH(QVector<Finding>, findings);
    QFETCH(QString, expected);
    QFETCH(QVector<int>, applied);
    const FixedText fixed = coglang::applyFixes(QStringLiteral("abcdef"), findings);
    QCOMPARE(fixed.text, expected);
    QCOMPARE(fixed.applied, applied);
}

void TestFixes::fixedCogChecksClean_data()
{
    QTest::addColumn<QString>("cog");
    QTest::addColumn<QString>("fixed");

    const QString code = QStringLiteral("end\ncode\nstartup:\n  Sleep(speed);\n  return;\nend\n");
    QTest::newRow("default without =") << "symbols\nmessage startup\nflex speed 2.0\n" + code
                                       << "symbols\nmessage startup\nflex speed=2.0\n" + code;
    QTest::newRow("default without =, after a tab and a comma")
        << "symbols\nmessage startup\nflex speed\t,2.0\n" + code << "symbols\nmessage startup\nflex speed=2.0\n" + code;
}

// Every finding of the cog carries a fix; made, they leave a cog the checker finds nothing in.
void TestFixes::fixedCogChecksClean()
{
    QFETCH(QString, cog);
    QFETCH(QString, fixed);
    const QVector<Finding> findings = checkCog(cog);
    QVERIFY(!findings.isEmpty());
    for (const Finding& finding : findings)
        QVERIFY2(finding.fix, qPrintable(finding.message));
    const FixedText result = coglang::applyFixes(cog, findings);
    QCOMPARE(result.text, fixed);
    QCOMPARE(checkCog(result.text).size(), 0);
}

QTEST_GUILESS_MAIN(TestFixes)
#include "tst_check_fixes.moc"
