/*
 * Checks the Verb list window against VerbTable. The two lists mirror the table row for row, and a
 * selection in either list moves the other. A tooltip shows a syntax line the list cuts off, and
 * double-clicks insert a syntax line into the host's target cog. init gives each test a fresh
 * ToolTest with an empty cog. showVerbList yields null when the window is never exposed, so every
 * test checks it before use.
 */
#include "ListClicks.h"
#include "ToolTest.h"

#include "core/VerbTable.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmVerbs.h"

#include <QHelpEvent>
#include <QListWidget>
#include <QToolTip>
#include <QtTest>

// The Verb list window: its table, its two lists in step, and double-clicks writing into the
// target cog of a main window that stands in for the frame or the Classic window.
class TestVerbs : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ToolTest> test_;

    frmVerbs* showVerbList()
    {
        auto* verbs = test_->show<frmVerbs>();
        // qWaitForWindowExposed gives up after its default timeout and returns false.
        return QTest::qWaitForWindowExposed(verbs) ? verbs : nullptr;
    }

    static QList<int> selectedRows(const QListWidget& list)
    {
        QList<int> rows;
        // Collects row indexes in selectedItems order; the list is empty when nothing is selected.
        for (QListWidgetItem* item : list.selectedItems())
            rows.append(list.row(item));
        return rows;
    }

    static int rowOfShortest(const QListWidget& list)
    {
        int shortest = 0;
        for (int row = 1; row < list.count(); ++row) {
            // The comparison is strict, so on a tie the earlier row wins; a list of one or zero
            // rows yields 0.
            if (list.item(row)->text().size() < list.item(shortest)->text().size())
                shortest = row;
        }
        return shortest;
    }

private slots:
    void init()
    {
        test_ = std::make_unique<ToolTest>();
        // Opens an empty cog, which doubleClickWithoutACogDoesNothing later checks is still empty.
        test_->host.openCog();
    }
    void cleanup() { test_.reset(); }

    void holdsTheTable()
    {
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        QCOMPARE(verbs->windowTitle(), QStringLiteral("Verb list..."));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(verbs->minimumSize(), verbs->maximumSize());
        QCOMPARE(verbs->parentWidget(), &test_->host);
        const VerbTable& table = VerbTable::instance();
        QCOMPARE(verbs->lstVerbs->count(), table.count());
        QCOMPARE(verbs->lstSyntax->count(), table.count());
        for (int row = 0; row < table.count(); ++row) {
            QCOMPARE(verbs->lstVerbs->item(row)->text(), table.Getverb(row));
            QCOMPARE(verbs->lstSyntax->item(row)->text(), table.GetSyntax(row));
        }
        QCOMPARE(verbs->GetSyntax(0), QStringLiteral("AIClearMode(actor, flags); "));
        // Both ends out of range, -1 and count, give an empty string rather than a row.
        QCOMPARE(verbs->GetSyntax(-1), QString());
        QCOMPARE(verbs->GetSyntax(table.count()), QString());

        // Loading a second time replaces the rows instead of appending to them.
        verbs->Loadverbs();
        QCOMPARE(verbs->lstVerbs->count(), table.count());
        QCOMPARE(verbs->lstSyntax->count(), table.count());
    }

    // A syntax line cut off by the list's width shows whole in a tooltip; one that fits shows none.
    void cutOffSyntaxShowsInATooltip()
    {
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        QListWidget* list = verbs->lstSyntax;
        int longest = 0;
        for (int row = 1; row < list->count(); ++row) {
            if (list->item(row)->text().size() > list->item(longest)->text().size())
                longest = row;
        }
        const auto tooltipAt = [list](int row) {
            QToolTip::hideText();
            // An old tooltip still showing would be read as the new one, so its return value is
            // made to fail the comparison.
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("the last tooltip stays");
            // The row must be on screen for its visualItemRect to lie inside the viewport.
            list->scrollToItem(list->item(row));
            const QPoint inside = list->visualItemRect(list->item(row)).center();
            // The position is given in viewport coordinates, and the global point is derived from
            // it, as a real hover event carries both.
            QHelpEvent help(QEvent::ToolTip, inside, list->viewport()->mapToGlobal(inside));
            QApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // If the longest line fit the viewport, the tooltip check below would prove nothing.
        QVERIFY(list->fontMetrics().horizontalAdvance(list->item(longest)->text()) > list->viewport()->width());
        QCOMPARE(tooltipAt(longest), list->item(longest)->text());
        QCOMPARE(tooltipAt(rowOfShortest(*list)), QString());
    }

    void listsKeepInStep()
    {
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        // Clicking row 10 in the syntax list must select row 10 in both lists.
        ListClicks::click(*verbs->lstSyntax, 10);
        QCOMPARE(selectedRows(*verbs->lstVerbs), QList<int>{10});
        QCOMPARE(selectedRows(*verbs->lstSyntax), QList<int>{10});
        ListClicks::click(*verbs->lstVerbs, 20);
        QCOMPARE(selectedRows(*verbs->lstSyntax), QList<int>{20});
        // Down from row 20 moves both lists to row 21.
        QTest::keyClick(verbs->lstVerbs, Qt::Key_Down);
        QCOMPARE(selectedRows(*verbs->lstSyntax), QList<int>{21});
        QCOMPARE(selectedRows(*verbs->lstVerbs), QList<int>{21});
    }

    void doubleClickInserts_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("aiclearmode at the caret")
            << "lstVerbs" << 0 << "a\nb" << 2 << 0 << "a\nAIClearMode(actor, flags);  \nb";
        QTest::newRow("slidewall") << "lstVerbs" << 26 << "" << 0 << 0
                                   << "animID = SlideWall(surface, norm_vec, speed); \n";
        QTest::newRow("slidewall from the syntax list")
            << "lstSyntax" << 26 << "" << 0 << 0 << "animID = SlideWall(surface, norm_vec, speed); \n";
        // The selection at 2 with length 3 covers "OLD", which the row's line replaces.
        QTest::newRow("replaces the selection")
            << "lstVerbs" << 119 << "x OLD y" << 2 << 3 << "x SetPulse(flex_delay); \n y";
        QTest::newRow("longest line") << "lstSyntax" << 440 << "" << 0 << 0
                                      << VerbTable::instance().GetSyntax(440) + " \n";
    }
    void doubleClickInserts()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        CogDocument& cog = test_->host.openCog(text);
        cog.text().select(start, length);
        // Marks the prepared text as unchanged, so the Modified check is triggered by the
        // double-click alone.
        cog.SetOriginal();
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);

        ListClicks::doubleClick(*verbs->findChild<QListWidget*>(list), row);

        QCOMPARE(cog.plainText(), expected);
        QVERIFY(cog.Modified());
        // The caret ends just after the insertion. For the first row this is 32 - 3 + 2 + 0 = 31,
        // the offset of "b".
        const int end = int(expected.size()) - int(text.size()) + start + length;
        QCOMPARE(cog.text().selectionStart(), end);
        QCOMPARE(cog.text().selectionLength(), 0);
        // A new cog is written with the game's CR LF line breaks.
        QVERIFY(cog.encoded().bytes.contains(" \r\n"));
    }

    void doubleClickWithoutACogDoesNothing()
    {
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        CogDocument* cog = test_->host.targetCog();
        // With no target cog, nothing has anywhere to write. The old cog pointer is kept so the
        // test can check it stayed empty.
        test_->host.setTargetCog(nullptr);
        // A copy of the history, so any message added by the double-click would show up as a
        // difference.
        const QStringList history = test_->host.history;

        ListClicks::doubleClick(*verbs->lstVerbs, 0);

        QVERIFY(cog->isEmpty());
        QCOMPARE(test_->host.history, history);
        // No dialog may be raised either.
        QVERIFY(test_->prompter.asked.isEmpty());
    }
};

QTEST_MAIN(TestVerbs)
#include "tst_verbs.moc"
