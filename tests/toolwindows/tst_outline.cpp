#include "ListClicks.h"
#include "ToolTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmOutline.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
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

// The Outline window on the target cog of a main window that stands in for the frame or the
// Classic window: what it lists, where a click or Enter takes the caret, and how it follows the
// target and its edits.
class TestOutline : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<ToolTest>();
        // The cogs' text boxes take the focus and show their lines as in a main window.
        test_->host.resize(640, 480);
        test_->host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&test_->host));
    }
    void cleanup() { test_.reset(); }

    void listsTheCog()
    {
        frmOutline* outline = outlineOnDoor();
        QVERIFY(outline);
        QCOMPARE(rows(*outline), DoorRows);
        QCOMPARE(outline->windowTitle(), QStringLiteral("Outline - door.cog"));
        QVERIFY(outline->lblOutline->isHidden());
        QVERIFY(outline->isVisible());
        QCOMPARE(outline->parentWidget(), &test_->host);
    }

    void clickAndEnterPutTheCaretThere()
    {
        frmOutline* outline = outlineOnDoor();
        QVERIFY(outline);
        CogTextEdit& box = outline->shownCog()->text();
        const QString text = outline->shownCog()->plainText();

        // A click on "move" (the last row): the caret stands before the label's name, in the cog.
        ListClicks::click(*outline->lstOutline, 6);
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
        QByteArray cog = "symbols\r\nmessage startup\r\nend\r\ncode\r\n";
        for (int i = 0; i < 400; ++i)
            cog += "  // filler\r\n";
        cog += "startup:\r\n";
        for (int i = 0; i < 100; ++i)
            cog += "  Sleep(0.1);\r\n";
        cog += "  return;\r\nend\r\n";
        CogTextEdit& box = open(QStringLiteral("long.cog"), cog).text();
        frmOutline* outline = test_->show<frmOutline>();
        QTRY_VERIFY(outline->isCurrent());
        box.setFirstVisibleLine(0);
        QCOMPARE(outline->lstOutline->topLevelItem(1)->text(2), QStringLiteral("startup"));
        ListClicks::click(*outline->lstOutline, 1);
        QCOMPARE(box.caretLine(), 404);
        QCOMPARE(box.firstVisibleLine(), 402);
    }

    // The list is the target's; with no target it says so, for an empty cog that it lists nothing.
    void followsTheTarget()
    {
        frmOutline* outline = test_->show<frmOutline>();
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineNoCog);
        QVERIFY(outline->lblOutline->isVisibleTo(outline));
        QCOMPARE(outline->lstOutline->topLevelItemCount(), 0);

        CogDocument& door = open(QStringLiteral("door.cog"), Door);
        open(QStringLiteral("lift.cog"), Lift);
        QTRY_COMPARE(outline->windowTitle(), QStringLiteral("Outline - lift.cog"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), LiftRows);

        test_->host.setTargetCog(&door);
        QTRY_COMPARE(outline->windowTitle(), QStringLiteral("Outline - door.cog"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), DoorRows);

        test_->host.setTargetCog(nullptr);
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineNoCog);
        QCOMPARE(outline->lstOutline->topLevelItemCount(), 0);
        QCOMPARE(outline->windowTitle(), Texts::OutlineTitle);
        QVERIFY(!outline->shownCog());

        CogDocument& untitled = test_->host.openCog();
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineEmpty);
        QCOMPARE(outline->windowTitle(), Texts::OutlineTitle);
        QCOMPARE(outline->shownCog(), &untitled);
    }

    // Edits show once typing pauses, not at each key.
    void followsEdits()
    {
        frmOutline* outline = outlineOnDoor();
        QVERIFY(outline);
        CogTextEdit& box = outline->shownCog()->text();
        const QString text = outline->shownCog()->plainText();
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
        const QString edited = outline->shownCog()->plainText();
        box.select(int(edited.indexOf(QLatin1String("message activated"))), int(qstrlen("message activated\n")));
        box.replaceSelection(QString());
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline).last(2), (QStringList{"11 label activated", "13 label move"}));
    }

    // Typing within a line changes no row: the rows stay, and lead to where the names are now.
    void typingWithinALineKeepsTheRows()
    {
        frmOutline* outline = outlineOnDoor();
        QVERIFY(outline);
        QTreeWidgetItem* move = outline->lstOutline->topLevelItem(6);
        CogDocument& cog = *outline->shownCog();
        CogTextEdit& box = cog.text();
        box.select(int(cog.plainText().indexOf(QLatin1String("call move"))), 0);
        QTest::keyClicks(&box, QStringLiteral("Sleep(1.0); "));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(outline->lstOutline->topLevelItem(6), move);
        QCOMPARE(rows(*outline), DoorRows);
        ListClicks::click(*outline->lstOutline, 6);
        QCOMPARE(box.selectionStart(), int(cog.plainText().indexOf(QLatin1String("move:"))));
    }

    // The highlight stays on the row of the place the caret is in when rows come and go above it.
    void highlightFollowsTheCaretAfterEdits()
    {
        frmOutline* outline = outlineOnDoor();
        QVERIFY(outline);
        CogDocument& cog = *outline->shownCog();
        CogTextEdit& box = cog.text();
        ListClicks::click(*outline->lstOutline, 5); // "activated"
        QCOMPARE(outline->lstOutline->currentItem()->text(2), QStringLiteral("activated"));
        // The author types a declaration above, then goes on typing in the handler "activated".
        box.select(int(cog.plainText().indexOf(QLatin1String("end\n"))), 0);
        box.replaceSelection(QStringLiteral("int count=0\n"));
        box.select(int(cog.plainText().indexOf(QLatin1String("activated:\n"))) + int(qstrlen("activated:\n")), 0);
        box.replaceSelection(QStringLiteral("  count = 1;\n"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline).at(6), QStringLiteral("12 message handler activated"));
        QCOMPARE(outline->lstOutline->currentItem(), outline->lstOutline->topLevelItem(6));

        // The caret goes down into the handler "move" and the author edits there.
        box.select(int(cog.plainText().indexOf(QLatin1String("move:\n"))) + int(qstrlen("move:\n")), 0);
        box.replaceSelection(QStringLiteral("  count = 2;\n"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(outline->lstOutline->currentItem()->text(2), QStringLiteral("move"));
    }

    // The line numbers and types of a long cog fit their columns whole, the longest too, wherever
    // the list is scrolled: here over a thousand rows of shorter numbers and types come first.
    void longNumbersAndTypesShowWhole()
    {
        QByteArray bytes = "symbols\r\n";
        for (int i = 0; i < 1100; ++i)
            bytes += "int n" + QByteArray::number(i) + "\r\n";
        bytes += "message startup\r\nend\r\ncode\r\n";
        for (int i = 0; i < 123400; ++i)
            bytes += "\r\n";
        bytes += "startup:\r\n  return;\r\nend\r\n";
        open(QStringLiteral("long.cog"), bytes);
        frmOutline* outline = test_->show<frmOutline>();
        QTRY_VERIFY(outline->isCurrent());
        QTreeWidget& list = *outline->lstOutline;
        const int last = list.topLevelItemCount() - 1;
        QCOMPARE(rows(*outline).at(last), QStringLiteral("124505 message handler startup"));
        for (const bool scrolled : {false, true}) {
            if (scrolled) {
                list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
            }
            // What the view needs to show the last row's number and type whole.
            for (const int column : {0, 1}) {
                const int needed = list.sizeHintForIndex(list.model()->index(last, column)).width();
                QVERIFY2(needed <= list.columnWidth(column),
                    qPrintable(QStringLiteral("column %1%2: %3 needed, %4 given")
                                   .arg(column)
                                   .arg(scrolled ? QStringLiteral(" scrolled to the end") : QString())
                                   .arg(needed)
                                   .arg(list.columnWidth(column))));
            }
        }
    }

private:
    CogDocument& open(const QString& name, const QByteArray& bytes)
    {
        return test_->host.openFile(test_->environment.write(name, bytes));
    }
    // The Outline shown on door.cog and read; null if it is not.
    frmOutline* outlineOnDoor()
    {
        CogDocument& door = open(QStringLiteral("door.cog"), Door);
        frmOutline* outline = test_->show<frmOutline>();
        return QTest::qWaitFor([&] { return outline->isCurrent() && outline->shownCog() == &door; }) ? outline
                                                                                                     : nullptr;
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

    std::unique_ptr<ToolTest> test_;
};

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
