#include "WindowTest.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/MainWindow.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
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
            QWheelEvent wheel(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(box->viewport(), &wheel);
        }
        for (CogTextEdit* each : boxes)
            QCOMPARE(each->zoomLevel(), zoom);
    }

    void zoomIsNotStored()
    {
        start(QStringLiteral("MDI"));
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
    QList<CogTextEdit*> cogBoxes() const { return window_->findChildren<CogTextEdit*>(); }
    void trigger(const char* item) const { ::trigger(*window_, QLatin1String(item)); }

    std::unique_ptr<WindowTest> test_;
    MainWindow* window_ = nullptr;
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
