#include "CogWindowFixture.h"

#include "core/VerbTable.h"
#include "toolwindows/frmVerbs.h"
#include "windows/frmCog.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

// The Verb list window: its table, its two lists in step, and double-clicks writing into the cog.
class TestVerbs : public QObject {
    Q_OBJECT
private:
    CogWindowFixture f;

    frmVerbs* showVerbList()
    {
        f.trigger("mnuHelpVerb");
        frmVerbs* verbs = f.test->program.forms().loaded<frmVerbs>();
        if (verbs && !QTest::qWaitForWindowExposed(verbs))
            return nullptr;
        return verbs;
    }

    static QList<int> selectedRows(const QListWidget& list)
    {
        QList<int> rows;
        for (QListWidgetItem* item : list.selectedItems())
            rows.append(list.row(item));
        return rows;
    }

    static int rowOfShortest(const QListWidget& list)
    {
        int shortest = 0;
        for (int row = 1; row < list.count(); ++row) {
            if (list.item(row)->text().size() < list.item(shortest)->text().size())
                shortest = row;
        }
        return shortest;
    }

private slots:
    void cleanup() { f.reset(); }

    void holdsTheTable()
    {
        f.start(QStringLiteral("MDI"));
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        QCOMPARE(verbs->windowTitle(), QStringLiteral("Verb list..."));
        QCOMPARE(verbs->minimumSize(), verbs->maximumSize());
        QCOMPARE(verbs->parentWidget(), f.window);
        const VerbTable& table = VerbTable::instance();
        QCOMPARE(verbs->lstVerbs->count(), table.count());
        QCOMPARE(verbs->lstSyntax->count(), table.count());
        for (int row = 0; row < table.count(); ++row) {
            QCOMPARE(verbs->lstVerbs->item(row)->text(), table.Getverb(row));
            QCOMPARE(verbs->lstSyntax->item(row)->text(), table.GetSyntax(row));
        }
        QCOMPARE(verbs->GetSyntax(0), QStringLiteral("AIClearMode(actor, flags); "));
        QCOMPARE(verbs->GetSyntax(-1), QString());
        QCOMPARE(verbs->GetSyntax(table.count()), QString());

        verbs->Loadverbs();
        QCOMPARE(verbs->lstVerbs->count(), table.count());
        QCOMPARE(verbs->lstSyntax->count(), table.count());
    }

    // A syntax line cut off by the list's width shows whole in a tooltip; one that fits shows none.
    void cutOffSyntaxShowsInATooltip()
    {
        f.start(QStringLiteral("MDI"));
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        QVERIFY(QTest::qWaitForWindowExposed(verbs));
        QListWidget* list = verbs->lstSyntax;
        int longest = 0;
        for (int row = 1; row < list->count(); ++row) {
            if (list->item(row)->text().size() > list->item(longest)->text().size())
                longest = row;
        }
        const auto tooltipAt = [list](int row) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("the last tooltip stays");
            list->scrollToItem(list->item(row));
            const QPoint inside = list->visualItemRect(list->item(row)).center();
            QHelpEvent help(QEvent::ToolTip, inside, list->viewport()->mapToGlobal(inside));
            QApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QVERIFY(list->fontMetrics().horizontalAdvance(list->item(longest)->text()) > list->viewport()->width());
        QCOMPARE(tooltipAt(longest), list->item(longest)->text());
        QCOMPARE(tooltipAt(rowOfShortest(*list)), QString());
    }

    void listsKeepInStep()
    {
        f.start(QStringLiteral("MDI"));
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        ListClicks::click(*verbs->lstSyntax, 10);
        QCOMPARE(selectedRows(*verbs->lstVerbs), QList<int>{10});
        QCOMPARE(selectedRows(*verbs->lstSyntax), QList<int>{10});
        ListClicks::click(*verbs->lstVerbs, 20);
        QCOMPARE(selectedRows(*verbs->lstSyntax), QList<int>{20});
        QTest::keyClick(verbs->lstVerbs, Qt::Key_Down);
        QCOMPARE(selectedRows(*verbs->lstSyntax), QList<int>{21});
        QCOMPARE(selectedRows(*verbs->lstVerbs), QList<int>{21});
    }

    void doubleClickInserts_data()
    {
        QTest::addColumn<QString>("viewStyle");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s aiclearmode at the caret", style)
                << style << "lstVerbs" << 0 << "a\nb" << 2 << 0 << "a\nAIClearMode(actor, flags);  \nb";
            QTest::addRow("%s slidewall", style)
                << style << "lstVerbs" << 26 << "" << 0 << 0 << "animID = SlideWall(surface, norm_vec, speed); \n";
            QTest::addRow("%s slidewall from the syntax list", style)
                << style << "lstSyntax" << 26 << "" << 0 << 0 << "animID = SlideWall(surface, norm_vec, speed); \n";
            QTest::addRow("%s replaces the selection", style)
                << style << "lstVerbs" << 119 << "x OLD y" << 2 << 3 << "x SetPulse(flex_delay); \n y";
            QTest::addRow("%s longest line", style)
                << style << "lstSyntax" << 440 << "" << 0 << 0 << VerbTable::instance().GetSyntax(440) + " \n";
        }
    }
    void doubleClickInserts()
    {
        QFETCH(QString, viewStyle);
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        f.start(viewStyle);
        f.prepareCog(text, start, length);
        f.cog().SetOriginal();
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);

        ListClicks::doubleClick(*verbs->findChild<QListWidget*>(list), row);

        QCOMPARE(f.cog().plainText(), expected);
        QVERIFY(f.cog().Modified());
        const int end = int(expected.size()) - int(text.size()) + start + length;
        QCOMPARE(f.box().selectionStart(), end);
        QCOMPARE(f.box().selectionLength(), 0);
        // A new cog is written with the game's CR LF line breaks.
        QVERIFY(f.cog().encoded().bytes.contains(" \r\n"));
    }

    void doubleClickWithoutCogWindowDoesNothing()
    {
        f.start(QStringLiteral("MDI"));
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        f.frameWindow()->activeCog()->close();
        QCOMPARE(f.frameWindow()->GetNumChildren(), 0);
        const QStringList history = f.test->history();

        ListClicks::doubleClick(*verbs->lstVerbs, 0);

        QCOMPARE(f.test->history(), history);
        QVERIFY(f.test->prompter.asked.isEmpty());
    }

    void showingAgainKeepsTheLoadedWindow()
    {
        f.start(QStringLiteral("Classic"));
        frmVerbs* verbs = showVerbList();
        QVERIFY(verbs);
        ListClicks::click(*verbs->lstVerbs, 5);
        QVERIFY(verbs->lstVerbs->item(0));
        QListWidgetItem* first = verbs->lstVerbs->item(0);

        QCOMPARE(showVerbList(), verbs);
        QCOMPARE(verbs->lstVerbs->item(0), first);
        QCOMPARE(selectedRows(*verbs->lstVerbs), QList<int>{5});
        QCOMPARE(verbs->lstVerbs->count(), VerbTable::instance().count());

        verbs->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.test->program.forms().loaded<frmVerbs>());
        QVERIFY(f.test->settings().get(QStringLiteral("frmVerbs"), QStringLiteral("Width")).isEmpty());
        frmVerbs* again = showVerbList();
        QVERIFY(again);
        QCOMPARE(again->lstVerbs->count(), VerbTable::instance().count());
    }

    void onTopIsKept_data()
    {
        QTest::addColumn<QString>("viewStyle");
        QTest::addColumn<bool>("onTop");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s on top", style) << style << true;
            QTest::addRow("%s not on top", style) << style << false;
        }
    }
    void onTopIsKept()
    {
        QFETCH(QString, viewStyle);
        QFETCH(bool, onTop);
        f.start(viewStyle);
        if (onTop)
            f.trigger("mnuHelpOnTop");
        QCOMPARE(f.window->onTopChecked(), onTop);
        QVERIFY(showVerbList());
        QCOMPARE(f.window->onTopChecked(), onTop);
        QCOMPARE(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    }
};

QTEST_MAIN(TestVerbs)
#include "tst_verbs.moc"
