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
        QCOMPARE(HexMath::hexToDec(input).value_or(Fails), shown);
    }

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
        const std::optional<QString> result = HexMath::hexMaths(
            first, second, subtract ? Operation::Subtract : Operation::Add, hex ? Radix::Hex : Radix::Dec);
        QCOMPARE(result.value_or(Fails), shown);
    }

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
};

QTEST_GUILESS_MAIN(TestHexMath)
#include "tst_hexmath.moc"
