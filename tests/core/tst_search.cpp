#include "core/Search.h"

#include <QtTest>

// The search of Find / Replace: literal, case-insensitive, from a position to the end of any text.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");
        const QString cog = QStringLiteral("Sleep(1); sleep(2);");
        QTest::newRow("upper-case search finds the first") << cog << "SLEEP" << 0 << 0;
        QTest::newRow("a match at the caret is found again") << cog << "sleep" << 0 << 0;
        QTest::newRow("after the first, the second") << cog << "SLEEP" << 1 << 10;
        QTest::newRow("from the second itself") << cog << "SLEEP" << 10 << 10;
        QTest::newRow("never wraps to the start") << cog << "SLEEP" << 11 << -1;
        QTest::newRow("not in the text") << cog << "xyz" << 0 << -1;
        QTest::newRow("from the end") << cog << "SLEEP" << int(cog.size()) << -1;
        QTest::newRow("from past the end") << cog << "SLEEP" << 1000 << -1;
        QTest::newRow("empty search text") << cog << "" << 0 << -1;
        QTest::newRow("empty text") << ""
                                    << "a" << 0 << -1;
        QTest::newRow("longer than the text") << "ab"
                                              << "abc" << 0 << -1;
        QTest::newRow("dot is a dot") << "abc.d"
                                      << "." << 0 << 3;
        QTest::newRow("dot star matches no other text") << "abc"
                                                        << ".*" << 0 << -1;
        QTest::newRow("dot star literally") << "x = a.*b"
                                            << ".*" << 0 << 5;
        QTest::newRow("bracket and parenthesis") << "if ((a[1])"
                                                 << "(a[" << 0 << 4;
        QTest::newRow("backslash") << "path\\to\\cog"
                                   << "\\to\\" << 0 << 4;
        QTest::newRow("dollar and caret") << "a^b$"
                                          << "^b$" << 0 << 1;
        QTest::newRow("question mark and plus") << "a+b?"
                                                << "+b?" << 0 << 1;
        QTest::newRow("line break in the search text") << "one\ntwo"
                                                       << "E\nT" << 0 << 2;
        QTest::newRow("Latin-1 letters ignore case")
            << QStringLiteral("Gr\u00d6\u00dfe") << QStringLiteral("gr\u00f6\u00df") << 0 << 0;
        QTest::newRow("byte 0xff") << QStringLiteral("a\u00ffb") << QStringLiteral("\u00ffB") << 0 << 1;
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(int, found);
        QCOMPARE(Search::find(text, needle, from), qsizetype(found));
    }

    void findBeyond16BitPositions()
    {
        const QString text =
            QString(40000, QLatin1Char('a')) + QStringLiteral("SetPulse(0.5);") + QString(40000, QLatin1Char('b'));
        QCOMPARE(Search::find(text, QStringLiteral("setpulse"), 0), qsizetype(40000));
        QCOMPARE(Search::find(text, QStringLiteral("setpulse"), 39999), qsizetype(40000));
        QCOMPARE(Search::find(text, QStringLiteral("setpulse"), 40001), qsizetype(-1));
    }

    void loweredKeepsPositions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lower");
        QTest::newRow("ASCII") << "AbC 12"
                               << "abc 12";
        QTest::newRow("Latin-1") << QStringLiteral("\u00c0\u00de\u00d7") << QStringLiteral("\u00e0\u00fe\u00d7");
        // Capital I with dot above lower-cases to two characters: it is kept as it is.
        QTest::newRow("special case keeps its place") << QStringLiteral("\u0130X") << QStringLiteral("\u0130x");
        QTest::newRow("outside the basic plane") << QStringLiteral("\U00010400") << QStringLiteral("\U00010428");
        QTest::newRow("lone surrogate") << QStringLiteral("A") + QChar(0xd800) << QStringLiteral("a") + QChar(0xd800);
    }
    void loweredKeepsPositions()
    {
        QFETCH(QString, text);
        QFETCH(QString, lower);
        const QString result = Search::lowered(text);
        QCOMPARE(result.size(), text.size());
        QCOMPARE(result, lower);
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("caret");
        const QString cog = QStringLiteral("Sleep(1); sleep(2);");
        QTest::newRow("every occurrence") << cog << "SLEEP"
                                          << "Wait" << 0 << "Wait(1); Wait(2);" << 2 << 13;
        QTest::newRow("from the caret only later ones") << cog << "SLEEP"
                                                        << "Wait" << 10 << "Sleep(1); Wait(2);" << 1 << 14;
        QTest::newRow("replacement holds the search text") << cog << "sleep"
                                                           << "sleepy" << 0 << "sleepy(1); sleepy(2);" << 2 << 17;
        QTest::newRow("replacement is the search text in other case")
            << cog << "sleep"
            << "SLEEP" << 0 << "SLEEP(1); SLEEP(2);" << 2 << 15;
        QTest::newRow("occurrences never overlap") << "aaaaa"
                                                   << "aa"
                                                   << "b" << 0 << "bba" << 2 << 2;
        QTest::newRow("nothing to replace") << cog << "xyz"
                                            << "Wait" << 0 << cog << 0 << -1;
        QTest::newRow("empty search text") << cog << ""
                                           << "Wait" << 0 << cog << 0 << -1;
        QTest::newRow("empty text") << ""
                                    << "a"
                                    << "b" << 0 << "" << 0 << -1;
        QTest::newRow("regex characters are plain") << "a.b.c"
                                                    << "."
                                                    << "\\1" << 0 << "a\\1b\\1c" << 2 << 6;
        QTest::newRow("a whole line") << "x\nsleep\ny"
                                      << "\nSLEEP\n"
                                      << " " << 0 << "x y" << 1 << 2;
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, replacement);
        QFETCH(int, from);
        QFETCH(QString, result);
        QFETCH(int, count);
        QFETCH(int, caret);
        const Search::ReplacedAll replaced = Search::replaceAll(text, needle, replacement, from);
        QCOMPARE(replaced.text, result);
        QCOMPARE(replaced.count, qsizetype(count));
        QCOMPARE(replaced.caret, qsizetype(caret));
    }

    void replaceAllBeyond16BitCounts()
    {
        // 40,000 occurrences, the last far beyond position 32,767.
        QString text;
        for (int i = 0; i < 40000; ++i)
            text += QStringLiteral("Sleep(1);\n");
        const Search::ReplacedAll replaced =
            Search::replaceAll(text, QStringLiteral("sleep"), QStringLiteral("Wait"), 0);
        QCOMPARE(replaced.count, qsizetype(40000));
        QCOMPARE(replaced.text.size(), text.size() - 40000);
        QVERIFY(!replaced.text.contains(QStringLiteral("Sleep")));
        QCOMPARE(replaced.caret, replaced.text.size() - qsizetype(QStringLiteral("(1);\n").size()));
        QCOMPARE(Search::occurrences(text, QStringLiteral("SLEEP"), 0).size(), qsizetype(40000));
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
