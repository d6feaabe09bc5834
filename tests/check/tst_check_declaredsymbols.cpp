/*
 * Checks that declaredSymbolNames and declaredSymbols read only the declarations between a
 * "symbols" line and the end of that section. The data-driven names test feeds whole cog texts and
 * compares the returned list of names in declaration order. symbolDetails parses one cog and
 * checks, for each symbol, its name, its lower-cased type, its one-based line number and its local
 * flag.
 */
#include "check/DeclaredSymbols.h"

#include <QTest>

using namespace coglang;

class TestDeclaredSymbols : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void symbolDetails();
};

void TestDeclaredSymbols::names_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("in declaration order")
        << "symbols\nthing door linkid=1\nmessage startup\nflex speed=2.0 local\nend\ncode\nend\n"
        << QStringList{"door", "startup", "speed"};
    // The first spelling wins: "Door0" is kept, and the second declaration, differing only in
    // letter case and with its type word in capitals, adds nothing.
    QTest::newRow("spelling kept, case-insensitive duplicates once")
        << "symbols\nthing Door0\nTHING door0\nsound Snd=x.wav\nend\ncode\nend\n"
        << QStringList{"Door0", "Snd"};
    // Only "a" survives: remark lines, the unknown type "string", the nameless "message" and the
    // line opened by a semicolon are all skipped, and "# int b" is cut off as a remark after "a".
    QTest::newRow("remarks, unknown types and unnamed lines skipped")
        << "# int before\nsymbols\n# int commented\nstring s\nmessage\nint a # int b\n; flex c\nend\ncode\nend\n"
        << QStringList{"a"};
    QTest::newRow("windows line ends and commas") << "symbols\r\nint a,local\r\nflex\tb=1\r\nend\r\ncode\r\nend\r\n"
                                                  << QStringList{"a", "b"};
    QTest::newRow("nothing after the symbols' end") << "symbols\nint a\nend\nint b\ncode\nint c;\nend\n"
                                                    << QStringList{"a"};
    // A "code" line closes the symbols section even without an "end", so "b" inside the code is
    // not counted.
    QTest::newRow("no end before code: code is not declared") << "symbols\nint a\ncode\nint b;\nend\n"
                                                              << QStringList{"a"};
    // The backslash carries the declaration onto the next line, so "local" is not read as a new
    // declaration and "b" still follows as its own.
    QTest::newRow("backslash joins the next line") << "symbols\nint a \\\nlocal\nint b\nend\n" << QStringList{"a", "b"};
    QTest::newRow("no symbols line") << "int a\n" << QStringList{};
    QTest::newRow("empty text") << "" << QStringList{};
}

void TestDeclaredSymbols::names()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(declaredSymbolNames(text), expected);
}

void TestDeclaredSymbols::symbolDetails()
{
    const QVector<DeclaredSymbol> symbols = declaredSymbols(
        QStringLiteral("flags=0x240\nsymbols\nSOUND snd=a.wav local\n\nthing t linkid=2\nend\ncode\nend\n"));
    QCOMPARE(symbols.size(), 2);
    QCOMPARE(symbols.at(0).name, QStringLiteral("snd"));
    QCOMPARE(symbols.at(0).type, QStringLiteral("sound"));
    QCOMPARE(symbols.at(0).line, 3);
    QVERIFY(symbols.at(0).isLocal);
    QCOMPARE(symbols.at(1).name, QStringLiteral("t"));
    QCOMPARE(symbols.at(1).line, 5);
    QVERIFY(!symbols.at(1).isLocal);
}

QTEST_GUILESS_MAIN(TestDeclaredSymbols)
#include "tst_check_declaredsymbols.moc"
