#include "core/LineNumber.h"

#include <QtTest>

// This lets the Problem enum be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(LineNumber::Problem)

// What Go to Line makes of the typed text, for a cog of 120 lines.
class TestLineNumber : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("line");
        QTest::addColumn<LineNumber::Problem>("problem");
        const auto none = LineNumber::Problem::None;
        const auto notANumber = LineNumber::Problem::NotANumber;
        const auto outOfRange = LineNumber::Problem::OutOfRange;
        QTest::newRow("first line") << "1" << 1 << none;
        QTest::newRow("last line") << "120" << 120 << none;
        QTest::newRow("blanks around") << "  42\t" << 42 << none;
        QTest::newRow("leading zeros") << "007" << 7 << none;
        // Lines count from 1, so 0 and 121 are out of range, and overlong digit strings are too.
        // Signs, blanks inside, hex and other scripts' digits are not numbers.
        QTest::newRow("zero") << "0" << 0 << outOfRange;
        QTest::newRow("one past the last") << "121" << 0 << outOfRange;
        QTest::newRow("far too many digits") << "99999999999999999999999" << 0 << outOfRange;
        QTest::newRow("beyond 32 bits") << "4294967297" << 0 << outOfRange;
        QTest::newRow("empty") << "" << 0 << notANumber;
        QTest::newRow("only blanks") << "   " << 0 << notANumber;
        QTest::newRow("a word") << "ten" << 0 << notANumber;
        QTest::newRow("minus") << "-5" << 0 << notANumber;
        QTest::newRow("plus") << "+5" << 0 << notANumber;
        QTest::newRow("decimal") << "5.0" << 0 << notANumber;
        QTest::newRow("digits and a letter") << "12a" << 0 << notANumber;
        QTest::newRow("blank inside") << "1 2" << 0 << notANumber;
        QTest::newRow("hexadecimal") << "0x10" << 0 << notANumber;
        QTest::newRow("other script's digits") << QStringLiteral("\u0664\u0662") << 0 << notANumber;
    }
    void parse()
    {
        QFETCH(QString, typed);
        QFETCH(int, line);
        QFETCH(LineNumber::Problem, problem);
        // 120 is the number of lines the parsed line must fall within.
        const LineNumber parsed = LineNumber::parse(typed, 120);
        QCOMPARE(parsed.problem, problem);
        QCOMPARE(parsed.line, line);
    }
};

QTEST_GUILESS_MAIN(TestLineNumber)
#include "tst_linenumber.moc"
