/*
 * Tests the zoom of cog text boxes in both window styles, driven by Edit menu items, key clicks
 * and synthetic wheel events. start() builds the window, adds two cog windows in the frame, waits
 * until the window is active and checks that line numbers are shown. cogBoxes() collects every
 * CogTextEdit under the window, so each check covers all boxes together. zoomLevel() counts steps
 * from 0, and the menu items are run through trigger().
 */
#include "WindowTest.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/MainWindow.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QWheelEvent>
#include <QtTest>

// Zoom of the cog text: the keys of the Edit menu and Ctrl+wheel zoom every cog text box of the
// window together, the line numbers follow, Reset Zoom goes back to the stored font size, and
// nothing is stored.
class TestZoom : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        test_.reset();
        window_ = nullptr;
    }

    // The three plus forms all zoom in; the keypad one also carries KeypadModifier.
    void keysZoomEveryBox_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<int>("zoom");
        const QKeyCombination equal = Qt::CTRL | Qt::Key_Equal;
        const QKeyCombination plus = Qt::CTRL | Qt::Key_Plus;
        const QKeyCombination keypadPlus(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus);
        const QKeyCombination minus = Qt::CTRL | Qt::Key_Minus;
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s, Ctrl+=", style) << style << equal << 1;
            QTest::addRow("%s, Ctrl++", style) << style << plus << 1;
            QTest::addRow("%s, Ctrl and keypad +", style) << style << keypadPlus << 1;
            QTest::addRow("%s, Ctrl+-", style) << style << minus << -1;
        }
    }
    // Each key is pressed twice, so the level must be 2 * zoom: Ctrl+- gives -2. The line-number
    // width must move away from the width measured before zooming.
    void keysZoomEveryBox()
    {
        QFETCH(QString, style);
        QFETCH(QKeyCombination, key);
        QFETCH(int, zoom);
        start(style);
        const QList<CogTextEdit*> boxes = cogBoxes();
        const int margin = boxes.first()->lineNumberWidth();
        CogTextEdit* box = boxes.last();
        box->setFocus();
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
        for (CogTextEdit* each : boxes) {
            QCOMPARE(each->zoomLevel(), 2 * zoom);
            QVERIFY(zoom > 0 ? each->lineNumberWidth() > margin : each->lineNumberWidth() < margin);
        }
        // Only one line in the box shows that no key inserted a character.
        QCOMPARE(box->lines(), 1); // the keys typed nothing
        QTest::keyClick(box, Qt::Key_0, Qt::ControlModifier);
        for (CogTextEdit* each : boxes) {
            QCOMPARE(each->zoomLevel(), 0);
            QCOMPARE(each->lineNumberWidth(), margin);
        }
    }

    // The frame: a cog window opened while zoomed shows the same zoom; Reset Zoom goes for all.
    void newCogWindowTakesTheZoom()
    {
        // Three steps in and one out leave level 2. The new window makes three boxes with the two
        // from start(), and all must share that level.
        start(QStringLiteral("MDI"));
        trigger("mnuEditZoomIn");
        trigger("mnuEditZoomIn");
        trigger("mnuEditZoomIn");
        trigger("mnuEditZoomOut");
        qobject_cast<mdiMain*>(window_)->mnuFileNew_Click();
        const QList<CogTextEdit*> boxes = cogBoxes();
        QCOMPARE(boxes.size(), 3);
        for (CogTextEdit* box : boxes)
            QCOMPARE(box->zoomLevel(), 2);
        trigger("mnuEditZoomReset");
        for (CogTextEdit* box : boxes)
            QCOMPARE(box->zoomLevel(), 0);
    }

    // Ctrl+wheel over any cog zooms them all, a notch a step, however the turn is cut up; the wheel
    // without Ctrl scrolls.
    void ctrlWheelZoomsEveryBox_data()
    {
        // A turn of 120 is one notch. The parts 30, 30, 0, 30, 30, 30 sum to 150, so one notch
        // completes and the leftover 30 adds no step, giving 1.
        QTest::addColumn<QString>("style");
        QTest::addColumn<QList<int>>("turns");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("zoom");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s, one notch away", style)
                << style << QList<int>{120} << Qt::KeyboardModifiers(Qt::CTRL) << 1;
            QTest::addRow("%s, two notches back", style)
                << style << QList<int>{-120, -120} << Qt::KeyboardModifiers(Qt::CTRL) << -2;
            QTest::addRow("%s, a notch in small parts", style)
                << style << QList<int>{30, 30, 0, 30, 30, 30} << Qt::KeyboardModifiers(Qt::CTRL) << 1;
            QTest::addRow("%s, nothing turned", style)
                << style << QList<int>{0} << Qt::KeyboardModifiers(Qt::CTRL) << 0;
            QTest::addRow("%s, without Ctrl", style) << style << QList<int>{120, 120} << Qt::KeyboardModifiers() << 0;
        }
    }
    void ctrlWheelZoomsEveryBox()
    {
        QFETCH(QString, style);
        QFETCH(QList<int>, turns);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, zoom);
        start(style);
        const QList<CogTextEdit*> boxes = cogBoxes();
        CogTextEdit* box = boxes.first();
        const QPointF at(box->viewport()->width() / 2.0, box->viewport()->height() / 2.0);
        for (int turn : turns) {
            // Only angleDelta is set, with y = turn. Sending the event straight to the viewport
            // avoids depending on focus or the cursor position.
            QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(box->viewport(), &wheel);
        }
        for (CogTextEdit* each : boxes)
            QCOMPARE(each->zoomLevel(), zoom);
    }

    // Zooming in keeps the caret's line in view, whichever way it comes.
    void zoomKeepsTheCaretLineInView_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("way");
        for (const char* style : {"MDI", "Classic"}) {
            for (const char* way : {"menu", "keys", "wheel"})
                QTest::addRow("%s, %s", style, way) << style << way;
        }
    }
    void zoomKeepsTheCaretLineInView()
    {
        QFETCH(QString, style);
        QFETCH(QString, way);
        start(style);
        CogTextEdit& box = window_->activeDocument()->text();
        QString lines;
        for (int i = 1; i <= 300; ++i)
            lines += QStringLiteral("line %1\n").arg(i);
        box.replaceSelection(lines);
        box.setFirstVisibleLine(100);
        const int caretLine = 100 + shownLines(box) - 2;
        box.goToLine(caretLine);
        box.setFocus();
        // Confirms that goToLine() did not scroll before zooming starts.
        QCOMPARE(box.firstVisibleLine(), 100);
        const QPointF at(box.viewport()->width() / 2.0, box.viewport()->height() / 2.0);
        for (int step = 1; step <= 6; ++step) {
            if (way == QLatin1String("menu")) {
                trigger("mnuEditZoomIn");
            } else if (way == QLatin1String("keys")) {
                QTest::keyClick(&box, Qt::Key_Equal, Qt::ControlModifier);
            } else {
                QWheelEvent wheel(at, box.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(box.viewport(), &wheel);
            }
            QCOMPARE(box.zoomLevel(), step);
            QCOMPARE(box.caretLine(), caretLine);
            // shownLines() is read again at each step, because the zoom changes how many lines
            // fit.
            QVERIFY2(box.firstVisibleLine() <= caretLine && caretLine < box.firstVisibleLine() + shownLines(box),
                qPrintable(QStringLiteral("zoom %1: line %2 of the caret, lines %3 to %4 in view")
                               .arg(step)
                               .arg(caretLine)
                               .arg(box.firstVisibleLine())
                               .arg(box.firstVisibleLine() + shownLines(box) - 1)));
        }
    }

    // The line numbers keep a gap to the text at every size, the largest included: half a
    // character at least, measured in the pixels drawn beside a number that ends in a wide digit.
    void numbersKeepAGapToTheText_data()
    {
        QTest::addColumn<bool>("largest");
        QTest::newRow("as chosen") << false;
        QTest::newRow("largest") << true;
    }
    void numbersKeepAGapToTheText()
    {
        QFETCH(bool, largest);
        start(QStringLiteral("Classic"));
        CogTextEdit& box = window_->activeDocument()->text();
        box.replaceSelection(QStringLiteral("W\n").repeated(10));
        if (largest) {
            // Zooms in until the level stops changing. before starts one below the current level,
            // so at least one step is always tried.
            for (int before = box.zoomLevel() - 1; box.zoomLevel() != before;) {
                before = box.zoomLevel();
                trigger("mnuEditZoomIn");
            }
        }
        box.setFirstVisibleLine(0);
        const QImage shown = box.viewport()->grab().toImage();
        const QRect cell = box.positionRect(int(box.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 7)));
        const int margin = box.lineNumberWidth();
        int numberEnd = -1;
        int textStart = shown.width();
        // For each pixel row of that cell, numberEnd is the rightmost margin pixel that differs
        // from the colour at x = 0. textStart is the leftmost text-area pixel that differs from
        // the colour at the right edge.
        for (int y = cell.top(); y <= cell.bottom() && y < shown.height(); ++y) {
            const QRgb marginPaper = shown.pixel(0, y);
            const QRgb textPaper = shown.pixel(shown.width() - 1, y);
            for (int x = 0; x < margin; ++x) {
                if (shown.pixel(x, y) != marginPaper)
                    numberEnd = qMax(numberEnd, x);
            }
            for (int x = margin; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != textPaper) {
                    textStart = qMin(textStart, x);
                    break;
                }
            }
        }
        QVERIFY2(numberEnd >= 0 && textStart < shown.width(), "the number or the text is not drawn");
        // Counts the pixels strictly between the two: numberEnd 30 and textStart 40 give 9, which
        // passes for a character width of 18, since 9 * 2 >= 18.
        const int gap = textStart - numberEnd - 1;
        QVERIFY2(gap * 2 >= cell.width(),
            qPrintable(QStringLiteral("gap of %1 pixels beside characters %2 wide").arg(gap).arg(cell.width())));
    }

    void zoomIsNotStored()
    {
        start(QStringLiteral("MDI"));
        // The settings file bytes before zooming; processEvents() lets any deferred write run
        // before they are compared again.
        const QByteArray before = TestEnvironment::read(test_->environment.settingsFile());
        trigger("mnuEditZoomIn");
        trigger("mnuEditZoomIn");
        QCoreApplication::processEvents();
        QCOMPARE(cogBoxes().first()->zoomLevel(), 2);
        QCOMPARE(TestEnvironment::read(test_->environment.settingsFile()), before);
    }

private:
    // The window of the style, shown and active, with two cogs in the frame (one in the Classic
    // window), each a few lines long so that it has line numbers.
    void start(const QString& style)
    {
        test_ = std::make_unique<WindowTest>();
        window_ = test_->start(style);
        QVERIFY(window_);
        if (auto* frame = qobject_cast<mdiMain*>(window_)) {
            frame->mnuFileNew_Click();
            frame->mnuFileNew_Click();
        }
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        for (CogTextEdit* box : cogBoxes())
            QVERIFY(box->lineNumbersShown());
    }
    static int shownLines(const CogTextEdit& box)
    {
        // SCI_LINESONSCREEN is the number of whole lines that fit in the view, which shrinks as
        // the zoom grows.
        return int(box.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    }
    // findChildren searches recursively, so boxes inside MDI sub-windows are included.
    QList<CogTextEdit*> cogBoxes() const { return window_->findChildren<CogTextEdit*>(); }
    void trigger(const char* item) const { ::trigger(*window_, QLatin1String(item)); }

    std::unique_ptr<WindowTest> test_;
    MainWindow* window_ = nullptr;
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
