/*
 * Checks three placement rules of ScreenPlacement against a fixed available area rather than a
 * real screen. Each rule has a data table of named rows, which QFETCH reads back in the test of
 * the same name, and each row must give one exact rectangle. fittedInto moves a window onto the
 * area and shrinks only the dimension that cannot fit. besideText puts a tool of a given size next
 * to a main window's text. clearOf moves a tool off a small shown rectangle that it covers.
 */
#include "core/ScreenPlacement.h"

#include <QtTest>

// Where windows go on a screen of 1600×1000 whose panel takes the top 30 rows.
class TestScreenPlacement : public QObject {
    Q_OBJECT
private slots:
    void fittedInto_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("inside stays") << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300);
        // The right edge would be 1400 + 400 = 1800, past 1600, so the window slides left to 1200
        // and keeps its size.
        QTest::newRow("past the right edge") << QRect(1400, 100, 400, 300) << QRect(1200, 100, 400, 300);
        QTest::newRow("past the bottom") << QRect(100, 900, 400, 300) << QRect(100, 700, 400, 300);
        QTest::newRow("under the panel") << QRect(-50, 0, 400, 300) << QRect(0, 30, 400, 300);
        // Only the dimension that overflows shrinks: the height is cut to the area's 970 and the
        // top moves to 30, while x and width stay.
        QTest::newRow("taller than the screen") << QRect(100, 50, 800, 1200) << QRect(100, 30, 800, 970);
        QTest::newRow("larger than the screen") << QRect(300, 300, 3200, 2400) << QRect(0, 30, 1600, 970);
    }
    void fittedInto()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, fitted);
        QCOMPARE(ScreenPlacement::fittedInto(Available, window), fitted);
    }

    void besideText_data()
    {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QSize>("tool");
        QTest::addColumn<QRect>("place");
        const QSize tool(400, 300);
        // Room is counted from the main window's outer edge: 1600 − 900 = 700 columns hold the
        // 400-wide tool, so it starts at x 900 with its top level with the text's top, 150.
        QTest::newRow("room on the right")
            << QRect(100, 100, 800, 600) << QRect(110, 150, 780, 500) << tool << QRect(900, 150, 400, 300);
        // Each side has 500 free columns, and the tie goes to the right.
        QTest::newRow("room on both sides: the right")
            << QRect(500, 100, 600, 600) << QRect(510, 150, 580, 500) << tool << QRect(1100, 150, 400, 300);
        QTest::newRow("room on the left only")
            << QRect(700, 100, 800, 600) << QRect(710, 150, 780, 500) << tool << QRect(300, 150, 400, 300);
        // Neither side has 400 free columns, so the tool goes under the window's bottom, 30 + 600
        // = 630, aligned with the text's left edge, 10.
        QTest::newRow("room below only") << QRect(0, 30, 1600, 600) << QRect(10, 80, 1580, 500) << tool
                                         << QRect(10, 630, 400, 300);
        QTest::newRow("room above only") << QRect(0, 400, 1600, 600) << QRect(10, 450, 1580, 500) << tool
                                         << QRect(10, 100, 400, 300);
        // Level with the text top, 750, the tool would end at 1050, past 1000, so it is lifted to
        // 700.
        QTest::newRow("beside a low window, kept on the screen")
            << QRect(100, 700, 800, 300) << QRect(110, 750, 780, 200) << tool << QRect(900, 700, 400, 300);
        // The window fills the screen, but the text leaves the window's columns 0 to 499 free, and
        // the tool goes there.
        QTest::newRow("beside the text of a window with a side bar")
            << QRect(0, 30, 1600, 970) << QRect(500, 80, 1100, 880) << tool << QRect(0, 80, 400, 300);
        // A window that fills the screen: over the least of the text, here its bottom rows and the
        // status bar (taller than the menu bar above).
        QTest::newRow("filled screen: least of the text")
            << QRect(0, 30, 1600, 970) << QRect(0, 60, 1600, 880) << tool << QRect(0, 700, 400, 300);
        QTest::newRow("larger than the screen")
            << QRect(100, 100, 800, 600) << QRect(110, 150, 780, 500) << QSize(2000, 1200) << QRect(0, 30, 1600, 970);
    }
    void besideText()
    {
        QFETCH(QRect, mainWindow);
        QFETCH(QRect, text);
        QFETCH(QSize, tool);
        QFETCH(QRect, place);
        QCOMPARE(ScreenPlacement::besideText(Available, mainWindow, text, tool), place);
    }

    void clearOf_data()
    {
        QTest::addColumn<QRect>("tool");
        QTest::addColumn<QRect>("shown");
        QTest::addColumn<QRect>("place");
        QTest::newRow("not covering: stays")
            << QRect(900, 100, 400, 300) << QRect(100, 200, 60, 16) << QRect(900, 100, 400, 300);
        QTest::newRow("touching only: stays")
            << QRect(900, 100, 400, 300) << QRect(840, 200, 60, 16) << QRect(900, 100, 400, 300);
        QTest::newRow("covering: just below it")
            << QRect(100, 100, 400, 300) << QRect(200, 150, 60, 16) << QRect(100, 166, 400, 300);
        // Placed just below the shown rectangle, at 866, the tool would end at 1166, so its bottom
        // meets the shown top instead: 850 − 300 = 550.
        QTest::newRow("no room below: just above it")
            << QRect(100, 600, 400, 300) << QRect(200, 850, 60, 16) << QRect(100, 550, 400, 300);
        // At 900 rows the tool fits neither above nor below. Ending at 480 moves it 20 to the
        // left, and starting at 510 would move it 410 to the right, so x becomes 80.
        QTest::newRow("tall window: to the nearer side")
            << QRect(100, 100, 400, 900) << QRect(480, 500, 30, 16) << QRect(80, 100, 400, 900);
        QTest::newRow("as large as the screen: stays")
            << QRect(0, 30, 1600, 970) << QRect(700, 500, 60, 16) << QRect(0, 30, 1600, 970);
    }
    void clearOf()
    {
        QFETCH(QRect, tool);
        QFETCH(QRect, shown);
        QFETCH(QRect, place);
        const QRect moved = ScreenPlacement::clearOf(Available, tool, shown);
        QCOMPARE(moved, place);
        QVERIFY(Available.contains(moved));
    }

private:
    const QRect Available{0, 30, 1600, 970};
};

QTEST_GUILESS_MAIN(TestScreenPlacement)
#include "tst_screenplacement.moc"
