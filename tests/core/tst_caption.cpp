/*
 * Checks three pure functions: Caption::shortened, which fits a name into a width by keeping its
 * tail behind three dots; Caption::compose, which joins name, modified flag and number into a
 * caption; and RecentList::added, which puts a file at the front of a list of fixed length.
 */
#include "core/Caption.h"
#include "core/RecentList.h"

#include <QtTest>

// The caption rule, its name cut-off, and the shifting of the recent list.
class TestCaption : public QObject {
    Q_OBJECT
private slots:
    void shortened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cutoff");
        QTest::addColumn<QString>("expected");
        // The result is exactly the cut-off long: three dots, then the last cut-off minus three
        // characters, here 17 of them.
        QTest::newRow("long path") << "C:\\Program Files\\LEC\\cog\\00_door.cog" << 20 << "...C\\cog\\00_door.cog";
        QTest::newRow("15 chars, cut-off 10") << "abcdefghijklmno" << 10 << "...ijklmno";
        // A name no longer than the cut-off comes back whole.
        QTest::newRow("exactly the cut-off") << "abcdefghij" << 10 << "abcdefghij";
        QTest::newRow("shorter") << "door.cog" << 20 << "door.cog";
        // From a cut-off of three down to the smallest int, a longer name becomes only the dots.
        QTest::newRow("cut-off 3") << "abcd" << 3 << "...";
        QTest::newRow("cut-off 2") << "abcd" << 2 << "...";
        QTest::newRow("negative cut-off") << "abcd" << -4 << "...";
        QTest::newRow("smallest cut-off") << "abcd" << std::numeric_limits<int>::min() << "...";
        // The empty name fits even a zero cut-off, so no dots are added.
        QTest::newRow("zero cut-off, empty name") << "" << 0 << "";
    }
    void shortened()
    {
        QFETCH(QString, name);
        QFETCH(int, cutoff);
        QFETCH(QString, expected);
        QCOMPARE(Caption::shortened(name, cutoff), expected);
    }

    void compose()
    {
        // The modified mark appears only when the flag is true, between the name and the dash
        // before the number.
        QCOMPARE(
            Caption::compose(QStringLiteral("C:\\cogs\\door.cog"), false, 1), QStringLiteral("C:\\cogs\\door.cog - 1"));
        QCOMPARE(Caption::compose(QStringLiteral("C:\\cogs\\door.cog"), true, 12),
            QStringLiteral("C:\\cogs\\door.cog [modified] - 12"));
    }

    void recentAdded()
    {
        QStringList entries;
        for (int i = 0; i < 10; ++i)
            entries.append(QStringLiteral("f%1").arg(i));
        const QStringList shifted = RecentList::added(entries, QStringLiteral("new"));
        // Ten slots stay ten: the new entry goes first, the rest shift down one, and f9 falls off
        // the end.
        QCOMPARE(shifted.size(), 10);
        QCOMPARE(shifted.first(), QStringLiteral("new"));
        QCOMPARE(shifted.at(1), QStringLiteral("f0"));
        QCOMPARE(shifted.last(), QStringLiteral("f8"));
        // A file added again leaves its old slot; short lists are padded with empty slots.
        const QStringList twice = RecentList::added(
            RecentList::added(RecentList::added({}, QStringLiteral("a")), QStringLiteral("b")), QStringLiteral("a"));
        QCOMPARE(twice.mid(0, 3), QStringList({QStringLiteral("a"), QStringLiteral("b"), QString()}));
    }
};

QTEST_GUILESS_MAIN(TestCaption)
#include "tst_caption.moc"
