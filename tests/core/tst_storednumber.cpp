/*
 * Pins down how StoredNumber turns stored text into numbers. It covers a lenient decimal read,
 * rounding to int with clamping, a colour value, and a strict 16-bit read. Each row gives the
 * input and the expected result. For colour and int16, a row also says whether any value is
 * expected at all.
 */
#include "core/StoredNumber.h"

#include <QtTest>

class TestStoredNumber : public QObject {
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // Reading skips blanks anywhere, takes one sign and one point, and stops at anything else.
        // So "1 2" gives 12 and "1.5.3" gives 1.5. "0x10" reads the "0" and stops at 'x', giving
        // 0, and text with no digits gives 0.
        QTest::newRow("digits") << "1440" << 1440.0;
        QTest::newRow("fraction") << "8.25" << 8.25;
        QTest::newRow("digits then letters") << "12abc" << 12.0;
        QTest::newRow("letters first") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("leading blanks") << "  42" << 42.0;
        QTest::newRow("blanks inside") << "1 2" << 12.0;
        QTest::newRow("negative") << "-4" << -4.0;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("second point ends it") << "1.5.3" << 1.5;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("hex is not decimal") << "0x10" << 0.0;
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(StoredNumber::read(text), expected);
    }

    void whole_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Halves round away from zero, so 2.5 gives 3 and -4.4 gives -4. Values beyond int's range
        // clamp to its ends instead of wrapping.
        QTest::newRow("whole") << 35.0 << 35;
        QTest::newRow("rounded up") << 10.6 << 11;
        QTest::newRow("half away from zero") << 2.5 << 3;
        QTest::newRow("negative kept") << -4.4 << -4;
        QTest::newRow("huge is held in range") << 1e20 << std::numeric_limits<int>::max();
        QTest::newRow("huge negative is held in range") << -1e20 << std::numeric_limits<int>::min();
    }
    void whole()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(StoredNumber::whole(value), expected);
    }

    void colour_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<unsigned>("expected");
        // 16711680 is 0xFF0000. 2147483663 is 0x8000000F, and only 0x0F is kept. A word, empty
        // text, or a value far out of range gives no value instead of 0.
        QTest::newRow("red") << "255" << true << 255u;
        QTest::newRow("blue") << "16711680" << true << 0xFF0000u;
        QTest::newRow("word") << "blue" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("system colour bits masked") << "2147483663" << true << 0x00000Fu;
        QTest::newRow("far out of range") << "99999999999999" << false << 0u;
    }
    void colour()
    {
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        QFETCH(unsigned, expected);
        const auto colour = StoredNumber::colour(stored);
        QCOMPARE(colour.has_value(), valid);
        if (valid)
            QCOMPARE(*colour, expected);
    }

    void int16_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("expected");
        // Accepts -32768 to 32767 once surrounding blanks are trimmed; 32768 falls outside.
        // Leading zeros are allowed, but a point is not.
        QTest::newRow("plain") << "20" << true << 20;
        QTest::newRow("leading zeros") << "0010" << true << 10;
        QTest::newRow("largest") << "32767" << true << 32767;
        QTest::newRow("too large") << "32768" << false << 0;
        QTest::newRow("smallest") << "-32768" << true << -32768;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("blanks around") << " 5 " << true << 5;
        QTest::newRow("fraction") << "1.5" << false << 0;
    }
    void int16()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, expected);
        const auto value = StoredNumber::int16(text);
        QCOMPARE(value.has_value(), valid);
        if (valid)
            QCOMPARE(int(*value), expected);
    }
};

QTEST_GUILESS_MAIN(TestStoredNumber)
#include "tst_storednumber.moc"
