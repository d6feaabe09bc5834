#include "TestProgram.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmOutline.h"
#include "windows/frmCog.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QByteArray Door = "symbols\r\n"
                        "message startup\r\n"
                        "message activated\r\n"
                        "thing door linkid=1\r\n"
                        "flex speed=2.0 local\r\n"
                        "end\r\n"
                        "code\r\n"
                        "startup:\r\n"
                        "  call move;\r\n"
                        "  return;\r\n"
                        "activated:\r\n"
                        "  return;\r\n"
                        "move:\r\n"
                        "  return;\r\n"
                        "end\r\n";
const QStringList DoorRows = {"2 message startup", "3 message activated", "4 thing door", "5 flex speed",
    "8 message handler startup", "11 message handler activated", "13 label move"};

const QByteArray Lift = "symbols\nmessage arrived\nsector lift\nend\ncode\narrived:\n  return;\nend\n";
const QStringList LiftRows = {"2 message arrived", "3 sector lift", "6 message handler arrived"};

}

// The Outline window on real cogs in both view styles: what it lists, where a click or Enter takes
// the caret, and how it follows the active cog and its edits.
class TestOutline : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        test_.reset();
        window_ = nullptr;
    }

    void listsTheCog_data() { styles(); }
    void listsTheCog()
    {
        QFETCH(QString, style);
        frmOutline* outline = outlineOnDoor(style);
        QVERIFY(outline);
        QCOMPARE(rows(*outline), DoorRows);
        QCOMPARE(outline->windowTitle(), QStringLiteral("Outline - door.cog"));
        QVERIFY(outline->lblOutline->isHidden());
        QVERIFY(outline->isVisible());
    }

    void clickAndEnterPutTheCaretThere_data() { styles(); }
    void clickAndEnterPutTheCaretThere()
    {
        QFETCH(QString, style);
        frmOutline* outline = outlineOnDoor(style);
        QVERIFY(outline);
        CogTextEdit& box = window_->activeDocument()->text();
        const QString text = window_->activeDocument()->plainText();

        // A click on "move" (the last row): the caret stands before the label's name, in the cog.
        QTreeWidgetItem* move = outline->lstOutline->topLevelItem(6);
        QTest::mouseClick(
            outline->lstOutline->viewport(), Qt::LeftButton, {}, outline->lstOutline->visualItemRect(move).center());
        QCOMPARE(box.selectionStart(), int(text.indexOf(QLatin1String("move:"))));
        QCOMPARE(box.selectionLength(), 0);
        QCOMPARE(box.caretLine(), 12);
        QTRY_COMPARE(QApplication::focusWidget(), &box);

        // Enter on the row of the symbol "door".
        outline->activateWindow();
        outline->lstOutline->setFocus();
        outline->lstOutline->setCurrentItem(outline->lstOutline->topLevelItem(2));
        QTest::keyClick(outline->lstOutline, Qt::Key_Return);
        QCOMPARE(box.selectionStart(), int(text.indexOf(QLatin1String("door linkid"))));
        QCOMPARE(box.caretLine(), 3);
        QTRY_COMPARE(QApplication::focusWidget(), &box);
    }

    // A click on a handler far down a long cog shows the handler near the top of the view.
    void farHandlerComesIntoView()
    {
        start(QStringLiteral("MDI"));
        QByteArray cog = "symbols\r\nmessage startup\r\nend\r\ncode\r\n";
        for (int i = 0; i < 400; ++i)
            cog += "  // filler\r\n";
        cog += "startup:\r\n";
        for (int i = 0; i < 100; ++i)
            cog += "  Sleep(0.1);\r\n";
        cog += "  return;\r\nend\r\n";
        open(QStringLiteral("long.cog"), cog);
        frmOutline* outline = showOutline();
        QTRY_VERIFY(outline->isCurrent());
        CogTextEdit& box = window_->activeDocument()->text();
        box.setFirstVisibleLine(0);
        QCOMPARE(outline->lstOutline->topLevelItem(1)->text(2), QStringLiteral("startup"));
        QTest::mouseClick(outline->lstOutline->viewport(), Qt::LeftButton, {},
            outline->lstOutline->visualItemRect(outline->lstOutline->topLevelItem(1)).center());
        QCOMPARE(box.caretLine(), 404);
        QCOMPARE(box.firstVisibleLine(), 402);
    }

    // The frame: the list is the active cog window's; with no cog window it says so.
    void followsTheActiveCogWindow()
    {
        start(QStringLiteral("MDI"));
        frmOutline* outline = showOutline();
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineNoCog);
        QVERIFY(outline->lblOutline->isVisibleTo(outline));
        QCOMPARE(outline->lstOutline->topLevelItemCount(), 0);

        open(QStringLiteral("door.cog"), Door);
        QMdiSubWindow* doorWindow = frame()->activeCog()->subWindow();
        open(QStringLiteral("lift.cog"), Lift);
        QTRY_COMPARE(outline->windowTitle(), QStringLiteral("Outline - lift.cog"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), LiftRows);

        frame()->mdiArea->setActiveSubWindow(doorWindow);
        QTRY_COMPARE(outline->windowTitle(), QStringLiteral("Outline - door.cog"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), DoorRows);

        frame()->mnuMDIPopupCloseAll_Click();
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineNoCog);
        QCOMPARE(outline->lstOutline->topLevelItemCount(), 0);
        QCOMPARE(outline->windowTitle(), Texts::OutlineTitle);
        QVERIFY(!outline->shownCog());

        frame()->mnuFileNew_Click();
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineEmpty);
        QCOMPARE(outline->windowTitle(), Texts::OutlineTitle);
        QCOMPARE(outline->shownCog(), frame()->activeDocument());
    }

    // The Classic window keeps one cog: opening another file replaces the list.
    void followsACogOpenedInTheClassicWindow()
    {
        start(QStringLiteral("Classic"));
        open(QStringLiteral("door.cog"), Door);
        frmOutline* outline = showOutline();
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), DoorRows);
        open(QStringLiteral("lift.cog"), Lift);
        QTRY_COMPARE(outline->windowTitle(), QStringLiteral("Outline - lift.cog"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), LiftRows);
    }

    // Edits show once typing pauses, not at each key.
    void followsEdits_data() { styles(); }
    void followsEdits()
    {
        QFETCH(QString, style);
        frmOutline* outline = outlineOnDoor(style);
        QVERIFY(outline);
        CogTextEdit& box = window_->activeDocument()->text();
        const QString text = window_->activeDocument()->plainText();
        box.select(int(text.indexOf(QLatin1String("end\n"))), 0);
        box.setFocus();
        QTest::keyClicks(&box, QStringLiteral("int count=0"));
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!outline->isCurrent());
        QCOMPARE(rows(*outline), DoorRows);
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline),
            (QStringList{"2 message startup", "3 message activated", "4 thing door", "5 flex speed", "6 int count",
                "9 message handler startup", "12 message handler activated", "14 label move"}));

        // A handler whose message is no longer declared becomes a plain label.
        const QString edited = window_->activeDocument()->plainText();
        box.select(int(edited.indexOf(QLatin1String("message activated"))), int(qstrlen("message activated\n")));
        box.replaceSelection(QString());
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline).last(2), (QStringList{"11 label activated", "13 label move"}));
    }

    // Typing within a line changes no row: the rows stay, and lead to where the names are now.
    void typingWithinALineKeepsTheRows()
    {
        frmOutline* outline = outlineOnDoor(QStringLiteral("MDI"));
        QVERIFY(outline);
        QTreeWidgetItem* move = outline->lstOutline->topLevelItem(6);
        CogTextEdit& box = window_->activeDocument()->text();
        box.select(int(window_->activeDocument()->plainText().indexOf(QLatin1String("call move"))), 0);
        QTest::keyClicks(&box, QStringLiteral("Sleep(1.0); "));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(outline->lstOutline->topLevelItem(6), move);
        QCOMPARE(rows(*outline), DoorRows);
        QTest::mouseClick(
            outline->lstOutline->viewport(), Qt::LeftButton, {}, outline->lstOutline->visualItemRect(move).center());
        QCOMPARE(box.selectionStart(), int(window_->activeDocument()->plainText().indexOf(QLatin1String("move:"))));
    }

private:
    void styles()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "MDI";
        QTest::newRow("Classic") << "Classic";
    }
    void start(const QString& style)
    {
        test_ = std::make_unique<TestProgram>();
        window_ = test_->start(style);
        QVERIFY(window_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    mdiMain* frame() const { return qobject_cast<mdiMain*>(window_); }
    void open(const QString& name, const QByteArray& bytes)
    {
        QString path = test_->environment.write(name, bytes);
        window_->OpenFile(path);
    }
    frmOutline* showOutline()
    {
        window_->findChild<QAction*>(QStringLiteral("mnuToolsOutline"))->trigger();
        return test_->program.forms().loaded<frmOutline>();
    }
    // The window style started on door.cog with the Outline shown and read; null if it is not.
    frmOutline* outlineOnDoor(const QString& style)
    {
        start(style);
        open(QStringLiteral("door.cog"), Door);
        frmOutline* outline = showOutline();
        return outline && QTest::qWaitFor([outline] { return outline->isCurrent(); }) ? outline : nullptr;
    }
    static QStringList rows(const frmOutline& outline)
    {
        QStringList lines;
        for (int i = 0; i < outline.lstOutline->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = outline.lstOutline->topLevelItem(i);
            lines.append(QStringLiteral("%1 %2 %3").arg(item->text(0), item->text(1), item->text(2)));
        }
        return lines;
    }

    std::unique_ptr<TestProgram> test_;
    MainWindow* window_ = nullptr;
};

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
