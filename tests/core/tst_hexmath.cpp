/*
 * Table-driven tests for the hex calculator's text-to-value conversions, its add and subtract, and
 * the flag picker's total, reading and bit listing. Each _data slot declares columns and rows, and
 * QtTest runs the slot of the same name once per row, taking the columns back with QFETCH.
 * Functions that return std::optional are compared through value_or(Fails), so a row expecting
 * Fails expects an empty result. flagValue instead checks has_value directly and compares the bits
 * only for readable text.
 */
#include "core/FlagSum.h"
#include "core/HexMath.h"

#include <QtTest>

using HexMath::Operation;
using HexMath::Radix;

namespace {
// What a command shows when it fails, for the tables below.
const QString Fails = QStringLiteral("<error>");
}

// The hex calculator's reading, arithmetic and writing of 32-bit values, and the flag picker's
// total, without the windows.
class TestHexMath : public QObject {
    Q_OBJECT
private slots:
    // Hex text, with an optional 0x or 0X prefix and digits in either case, is read as a 32-bit
    // pattern and shown as signed decimal. A blank anywhere fails. Leading zeros do not count
    // toward the limit of eight digits, so "0000000010" gives 16 while "100000000", with nine
    // significant digits, fails.
    void hexToDec_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("FF") << "FF"
                            << "255";
        QTest::newRow("lower case") << "ff"
                                    << "255";
        QTest::newRow("0x448") << "0x448"
                               << "1096";
        QTest::newRow("0x10") << "0x10"
                              << "16";
        QTest::newRow("0X10") << "0X10"
                              << "16";
        QTest::newRow("0 then x upper, digits mixed") << "0XaB"
                                                      << "171";
        QTest::newRow("blank before prefix") << " 0x10" << Fails;
        QTest::newRow("blank after digits") << "10 " << Fails;
        QTest::newRow("blank inside") << "1 0" << Fails;
        QTest::newRow("second prefix") << "0x0x10" << Fails;
        // The pattern is read as two's complement: FFFFFFFF is -1 and 80000000 is the int32
        // minimum, -2147483648.
        QTest::newRow("FFFFFFFF is -1") << "FFFFFFFF"
                                        << "-1";
        QTest::newRow("80000000 is the lowest") << "80000000"
                                                << "-2147483648";
        QTest::newRow("7FFFFFFF") << "7FFFFFFF"
                                  << "2147483647";
        QTest::newRow("nine digits") << "100000000" << Fails;
        QTest::newRow("leading zeros are not significant") << "0000000010"
                                                           << "16";
        QTest::newRow("many zeros") << "0x000000000"
                                    << "0";
        QTest::newRow("empty") << "" << Fails;
        QTest::newRow("prefix alone") << "0x" << Fails;
        QTest::newRow("not hex") << "G1" << Fails;
        QTest::newRow("sign") << "-1" << Fails;
        QTest::newRow("zero") << "0"
                              << "0";
    }
    void hexToDec()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        // An empty result becomes "<error>", so rows that expect failure still compare as plain
        // strings.
        QCOMPARE(HexMath::hexToDec(input).value_or(Fails), shown);
    }

    // Signed decimal within the int32 range, with blanks around it or a leading plus allowed, is
    // shown as 0x, upper-case digits and no leading zeros. A negative value shows its two's
    // complement pattern, for example -16 gives 0xFFFFFFF0.
    void decToHex_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("255") << "255"
                             << "0xFF";
        QTest::newRow("0") << "0"
                           << "0x0";
        QTest::newRow("1096") << "1096"
                              << "0x448";
        QTest::newRow("largest") << "2147483647"
                                 << "0x7FFFFFFF";
        // 2147483648 is one past the int32 maximum, and it fails here rather than wrapping to
        // 0x80000000.
        QTest::newRow("one beyond") << "2147483648" << Fails;
        QTest::newRow("-1 as its bit pattern") << "-1"
                                               << "0xFFFFFFFF";
        QTest::newRow("-16") << "-16"
                             << "0xFFFFFFF0";
        QTest::newRow("lowest") << "-2147483648"
                                << "0x80000000";
        QTest::newRow("below lowest") << "-2147483649" << Fails;
        QTest::newRow("blanks around") << " 16 "
                                       << "0x10";
        QTest::newRow("plus sign") << "+16"
                                   << "0x10";
        QTest::newRow("empty") << "" << Fails;
        QTest::newRow("letters") << "ten" << Fails;
        QTest::newRow("hex input") << "0x10" << Fails;
        QTest::newRow("fraction") << "1.5" << Fails;
        QTest::newRow("exponent") << "1e3" << Fails;
        QTest::newRow("huge") << "99999999999999999999" << Fails;
    }
    void decToHex()
    {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QCOMPARE(HexMath::decToHex(input).value_or(Fails), shown);
    }

    // Both operands are read as hex, like hexToDec, so "10" + "20" is 16 + 32. A decimal result
    // that is not negative gets a blank where the minus sign would go, so 48 is shown as " 48" and
    // -16 as "-16". A hex result is the bit pattern.
    void maths_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("subtract");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("shown");
        QTest::newRow("10+20 hex") << "10"
                                   << "20" << false << true << "0x30";
        QTest::newRow("10+20 dec") << "10"
                                   << "20" << false << false << " 48";
        QTest::newRow("0x10+20 dec") << "0x10"
                                     << "20" << false << false << " 48";
        QTest::newRow("10-20 hex") << "10"
                                   << "20" << true << true << "0xFFFFFFF0";
        QTest::newRow("10-20 dec") << "10"
                                   << "20" << true << false << "-16";
        QTest::newRow("zero dec") << "5"
                                  << "5" << true << false << " 0";
        QTest::newRow("zero hex") << "5"
                                  << "5" << true << true << "0x0";
        // Overflow is judged on signed values. 7FFFFFFF + 1 passes the int32 maximum and fails,
        // while FFFFFFFF + 1 is -1 + 1 = 0 and is fine. In the same way, FFFFFFFF + FFFFFFFF is -1
        // + -1 = -2, and 0 - 80000000 would be +2147483648, which fails.
        QTest::newRow("7FFFFFFF+1 overflows") << "7FFFFFFF"
                                              << "1" << false << true << Fails;
        QTest::newRow("80000000-1 overflows") << "80000000"
                                              << "1" << true << true << Fails;
        QTest::newRow("FFFFFFFF+1 is 0") << "FFFFFFFF"
                                         << "1" << false << true << "0x0";
        QTest::newRow("FFFFFFFF+FFFFFFFF dec") << "0xFFFFFFFF"
                                               << "0XFFFFFFFF" << false << false << "-2";
        QTest::newRow("lowest reached") << "80000001"
                                        << "1" << true << false << "-2147483648";
        QTest::newRow("largest reached") << "7FFFFFFE"
                                         << "1" << false << false << " 2147483647";
        QTest::newRow("0-80000000 overflows") << "0"
                                              << "80000000" << true << false << Fails;
        QTest::newRow("first empty") << ""
                                     << "1" << false << true << Fails;
        QTest::newRow("second empty") << "1"
                                      << "" << true << true << Fails;
        QTest::newRow("second nine digits") << "1"
                                            << "123456789" << false << true << Fails;
        QTest::newRow("blank before prefix") << " 0x1"
                                             << "1" << false << true << Fails;
    }
    void maths()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, subtract);
        QFETCH(bool, hex);
        QFETCH(QString, shown);
        // The two bool columns choose the Operation and Radix enums passed to hexMaths.
        const std::optional<QString> result = HexMath::hexMaths(
            first, second, subtract ? Operation::Subtract : Operation::Add, hex ? Radix::Hex : Radix::Dec);
        QCOMPARE(result.value_or(Fails), shown);
    }

    // The total arrives as a double and is taken as an unsigned 32-bit value. Only whole numbers
    // from 0 to 4294967295 are shown, and decimal output has no leading blank, unlike maths.
    // Negative, fractional or 2^32-and-above totals fail.
    void flagTotal_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing hex") << 0.0 << true << "0x0";
        QTest::newRow("nothing dec") << 0.0 << false << "0";
        QTest::newRow("0x448") << 1096.0 << true << "0x448";
        QTest::newRow("1096") << 1096.0 << false << "1096";
        QTest::newRow("largest positive") << 2147483647.0 << true << "0x7FFFFFFF";
        QTest::newRow("bit 31 alone, hex") << 2147483648.0 << true << "0x80000000";
        // Bit 31 alone is 2147483648, shown unsigned here, whereas decToHex rejects that same
        // number.
        QTest::newRow("bit 31 alone, dec") << 2147483648.0 << false << "2147483648";
        QTest::newRow("every bit, hex") << 4294967295.0 << true << "0xFFFFFFFF";
        QTest::newRow("every bit, dec") << 4294967295.0 << false << "4294967295";
        QTest::newRow("beyond 32 bits") << 4294967296.0 << true << Fails;
        QTest::newRow("negative") << -1.0 << true << Fails;
        QTest::newRow("fraction") << 0.5 << true << Fails;
    }
    void flagTotal()
    {
        QFETCH(double, total);
        QFETCH(bool, hex);
        QFETCH(QString, shown);
        QCOMPARE(FlagSum::text(total, hex ? Radix::Hex : Radix::Dec).value_or(Fails), shown);
    }

    // What the flag picker's Decode reads from its result box: a value from a cog, typed or pasted,
    // or what the box itself shows after Add, in either radix.
    void flagValue_data()
    {
        // Text is trimmed and then read as prefixed hex or as decimal. Decimal accepts the signed
        // range down to -2147483648 and the unsigned range up to 4294967295, both mapped to a bit
        // pattern. Unlike hexToDec, hex digits without a prefix are not read as hex.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<quint32>("bits");
        QTest::newRow("hex") << "0x448" << true << 0x448u;
        QTest::newRow("decimal") << "1096" << true << 1096u;
        QTest::newRow("upper-case prefix and digits") << "0X4aF" << true << 0x4AFu;
        QTest::newRow("blanks around") << "  0x448\t" << true << 0x448u;
        QTest::newRow("zero") << "0" << true << 0u;
        QTest::newRow("hex zero") << "0x0" << true << 0u;
        QTest::newRow("leading zeros beyond eight digits") << "0x0000000000448" << true << 0x448u;
        QTest::newRow("every bit, hex") << "0xFFFFFFFF" << true << 0xFFFFFFFFu;
        QTest::newRow("every bit, dec (Add's own text)") << "4294967295" << true << 0xFFFFFFFFu;
        QTest::newRow("bit 31, dec") << "2147483648" << true << 0x80000000u;
        // -1 and 4294967295 give the same pattern, 0xFFFFFFFF.
        QTest::newRow("signed int of a cog") << "-1" << true << 0xFFFFFFFFu;
        QTest::newRow("most negative") << "-2147483648" << true << 0x80000000u;
        QTest::newRow("calculator's signed decimal") << " 48" << true << 48u;
        QTest::newRow("plus sign") << "+8" << true << 8u;
        QTest::newRow("nine hex digits") << "0x100000000" << false << 0u;
        QTest::newRow("beyond 32 bits, dec") << "4294967296" << false << 0u;
        QTest::newRow("below the signed range") << "-2147483649" << false << 0u;
        QTest::newRow("hex digits without prefix") << "448A" << false << 0u;
        QTest::newRow("prefix alone") << "0x" << false << 0u;
        QTest::newRow("negative hex") << "-0x8" << false << 0u;
        QTest::newRow("fraction") << "8.0" << false << 0u;
        QTest::newRow("exponent") << "1e3" << false << 0u;
        QTest::newRow("two values") << "0x8 0x40" << false << 0u;
        QTest::newRow("blank inside") << "0x 448" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        // Error text the picker itself shows must not decode into bits.
        QTest::newRow("the picker's own error text") << "Number too large.  :(" << false << 0u;
    }
    void flagValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(quint32, bits);
        const std::optional<quint32> value = FlagSum::read(text);
        QCOMPARE(value.has_value(), readable);
        // The bits are compared only when the text is readable.
        if (readable)
            QCOMPARE(*value, bits);
    }

    // Each set bit is named as its own hex value, from low to high: 0x448 is 0x400 + 0x40 + 0x8.
    // Zero gives an empty list, and all 32 bits give 32 names.
    void flagBitNames()
    {
        QCOMPARE(FlagSum::bitNames(0), QStringList());
        QCOMPARE(FlagSum::bitNames(0x448), (QStringList{"0x8", "0x40", "0x400"}));
        QCOMPARE(FlagSum::bitNames(0x80000001), (QStringList{"0x1", "0x80000000"}));
        QCOMPARE(FlagSum::bitNames(0xFFFFFFFF).size(), 32);
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so no windowing system is needed.
QTEST_GUILESS_MAIN(TestHexMath)
#include "tst_hexmath.moc"
