/*
 * Checks two functions. One builds a line of text from a set of named fields; the other moves a
 * numeric counter on by one. build takes a Fields value and returns one string. stepped takes
 * counter text and returns either the next counter as text or no value. No row depends on another.
 */
#include "core/SymbolLine.h"

#include <QtTest>

// The Symbol Builder's line and its counters, without the window.
class TestSymbolLine : public QObject {
    Q_OBJECT
private slots:
    void build_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("arrayIndex");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("linkId");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("line");
        // Layout taken from these rows: the type, one blank, then the name with the index glued
        // on. After that come "=value", " LinkID=…", " mask=…" and " Local", each only when its
        // field is non-empty or true. Nothing is trimmed, so all-empty fields still give the
        // single separating blank, and a lone blank counts as present.
        QTest::newRow("every field") << "thing"
                                     << "door"
                                     << "0"
                                     << ""
                                     << "1"
                                     << "0x448" << true << "thing door0 LinkID=1 mask=0x448 Local";
        QTest::newRow("value") << "flex"
                               << "speed"
                               << ""
                               << "2.5"
                               << ""
                               << "" << false << "flex speed=2.5";
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "" << false << " ";
        QTest::newRow("only local") << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "" << true << "  Local";
        QTest::newRow("blank link id kept") << "int"
                                            << "x"
                                            << ""
                                            << ""
                                            << " "
                                            << "" << false << "int x LinkID= ";
        // Traced: " a " plus the blank plus " b " gives " a   b ". The blank index adds one more
        // blank, and "= " follows for the blank value. The empty link id is dropped, and " mask= "
        // ends the line.
        QTest::newRow("blanks kept everywhere") << " a "
                                                << " b "
                                                << " "
                                                << " "
                                                << ""
                                                << " " << false << " a   b  =  mask= ";
        QTest::newRow("index without name") << "sector"
                                            << ""
                                            << "12"
                                            << ""
                                            << ""
                                            << "" << false << "sector 12";
        QTest::newRow("vector value") << "vector"
                                      << "dir"
                                      << ""
                                      << "(0/0/0)"
                                      << ""
                                      << "" << false << "vector dir=(0/0/0)";
        QTest::newRow("case kept") << "Thing"
                                   << "Door"
                                   << ""
                                   << ""
                                   << "LinkID"
                                   << "MASK" << false << "Thing Door LinkID=LinkID mask=MASK";
    }
    void build()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, arrayIndex);
        QFETCH(QString, value);
        QFETCH(QString, linkId);
        QFETCH(QString, mask);
        QFETCH(bool, local);
        QFETCH(QString, line);
        SymbolLine::Fields fields;
        fields.type = type;
        fields.name = name;
        fields.arrayIndex = arrayIndex;
        fields.value = value;
        fields.linkId = linkId;
        fields.mask = mask;
        fields.local = local;
        QCOMPARE(SymbolLine::build(fields), line);
    }

    void stepped_data()
    {
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("next"); // "-" when the counter cannot step
        // The counter and its successor must both lie within -32768 to 32767, so "32767" has no
        // next value. Input may carry surrounding blanks, a plus sign or leading zeros, and the
        // result is written plainly ("007" gives "8"). Anything else that is not a whole decimal,
        // including hex and a bare sign, gives no value.
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("nine") << "9"
                              << "10";
        QTest::newRow("beyond three digits") << "999"
                                             << "1000";
        QTest::newRow("negative") << "-1"
                                  << "0";
        QTest::newRow("lowest") << "-32768"
                                << "-32767";
        QTest::newRow("one below the top") << "32766"
                                           << "32767";
        QTest::newRow("top overflows") << "32767"
                                       << "-";
        QTest::newRow("out of range") << "40000"
                                      << "-";
        QTest::newRow("below range") << "-32769"
                                     << "-";
        QTest::newRow("empty") << ""
                               << "-";
        QTest::newRow("blank") << " "
                               << "-";
        QTest::newRow("letters") << "abc"
                                 << "-";
        QTest::newRow("digits then letters") << "12a"
                                             << "-";
        QTest::newRow("fraction") << "1.5"
                                  << "-";
        QTest::newRow("sign alone") << "-"
                                    << "-";
        QTest::newRow("hex prefix") << "0x10"
                                    << "-";
        QTest::newRow("blanks around") << " 7 "
                                       << "8";
        QTest::newRow("plus sign") << "+7"
                                   << "8";
        QTest::newRow("leading zeros") << "007"
                                       << "8";
    }
    void stepped()
    {
        QFETCH(QString, counter);
        QFETCH(QString, next);
        const std::optional<QString> result = SymbolLine::stepped(counter);
        // Maps no value to "-" so one QString column covers both outcomes. No successful step
        // produces "-", so the two cases never clash.
        QCOMPARE(result.value_or(QStringLiteral("-")), next);
    }
};

QTEST_GUILESS_MAIN(TestSymbolLine)
#include "tst_symbolline.moc"
