/*
 * Tests that the tool windows write into, or list, the cog the main window treats as active, in
 * both window styles. Each test calls start() to build a fresh WindowTest and show its main
 * window, and cleanup() drops it after every row so no window carries over. openTool() shows a
 * tool through its menu command, and writeWith() then works that tool's widgets as a user would.
 * They must run in that order, since writeWith() looks up a tool window that is already shown. The
 * Outline tests flatten the list with rows() and compare it against the expected rows for two
 * small cog sources.
 */
#include "ListClicks.h"
#include "WindowTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmAdd.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmOutline.h"
#include "toolwindows/frmSelector.h"
#include "toolwindows/frmSymbol.h"
#include "toolwindows/frmVerbs.h"
#include "windows/Forms.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QByteArray Door = "symbols\r\nmessage startup\r\nend\r\ncode\r\nstartup:\r\n  return;\r\nend\r\n";
const QStringList DoorRows = {"2 message startup", "5 message handler startup"};

const QByteArray Lift = "symbols\nmessage arrived\nsector lift\nend\ncode\narrived:\n  return;\nend\n";
const QStringList LiftRows = {"2 message arrived", "3 sector lift", "6 message handler arrived"};

// Joins the first three columns of each top-level item with spaces, in list order, so a whole
// outline compares against one QStringList; child items are not read.
QStringList rows(const frmOutline& outline)
{
    QStringList lines;
    for (int i = 0; i < outline.lstOutline->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = outline.lstOutline->topLevelItem(i);
        lines.append(QStringLiteral("%1 %2 %3").arg(item->text(0), item->text(1), item->text(2)));
    }
    return lines;
}

}

// The cog the tool windows work on is the main window's: the frame's active cog window, the
// Classic window's one cog. What the flag picker, the Symbol Builder, Add Verb and the Verb list
// write goes there, the frame with no cog window open gets nothing, and the Outline lists the cog
// active there.
class TestToolTargets : public QObject {
    Q_OBJECT
private slots:
    // Runs after every row; window_ is cleared together with test_, so no later row can reach the
    // previous window through it.
    void cleanup()
    {
        test_.reset();
        window_ = nullptr;
    }

    // Every tool is paired with both styles, giving eight rows. The third column is the exact text
    // the tool must leave in an empty cog; for the flag picker that is "0x8" after writeWith()
    // checks chk[3].
    void writesIntoTheMainWindowsCog_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("line");
        const char* tools[][2] = {
            {"flag picker", "0x8"},
            {"Symbol Builder", "sound hit\n"},
            {"Add Verb", "Sleep(1.0);\n"},
            {"Verb list", "AIClearMode(actor, flags);  \n"},
        };
        for (const char* style : {"MDI", "Classic"}) {
            for (const auto& tool : tools)
                QTest::addRow("%s, %s", style, tool[0]) << style << tool[0] << tool[1];
        }
    }
    // In the frame, two cog windows are made and the first is reactivated, so the target is
    // neither simply the newest nor the only one.
    void writesIntoTheMainWindowsCog()
    {
        QFETCH(QString, style);
        QFETCH(QString, tool);
        QFETCH(QString, line);
        start(style);
        CogDocument* other = nullptr;
        if (mdiMain* frameWindow = frame()) {
            // Two cog windows, the first made active again: the line goes to the active one.
            frameWindow->mnuFileNew_Click();
            frmCog* first = frameWindow->activeCog();
            frameWindow->mnuFileNew_Click();
            other = &frameWindow->activeCog()->document();
            QVERIFY(&first->document() != other);
            frameWindow->mdiArea->setActiveSubWindow(first->subWindow());
        }
        // Read after the reactivation, so in the frame this is the first window's document.
        CogDocument* target = window_->activeDocument();
        QVERIFY(target && target->isEmpty());
        // QVERIFY and QFAIL inside a helper return only from that helper, so the test checks for
        // failure itself and stops.
        openTool(tool);
        if (QTest::currentTestFailed())
            return;

        writeWith(tool);
        if (QTest::currentTestFailed())
            return;

        // The cog started empty, so its whole text must equal the inserted line exactly.
        QCOMPARE(target->plainText(), line);
        QVERIFY(target->Modified());
        QVERIFY(cogCaption().contains(Texts::ModifiedMarker));
        // The inactive cog staying empty shows the tool did not write to the newest window.
        if (other)
            QVERIFY(other->isEmpty());
    }

    // The frame with its last cog window closed under the tools shown: they write nothing and open
    // no cog window; the flag picker says there is no cog.
    void frameWithoutACogWindowGetsNothing_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("flag picker") << "flag picker" << Texts::flagValueNoCog(QStringLiteral("0x8"));
        QTest::newRow("Symbol Builder") << "Symbol Builder" << QString();
        QTest::newRow("Add Verb") << "Add Verb" << QString();
        QTest::newRow("Verb list") << "Verb list" << QString();
    }
    // The tool is opened while a cog window still exists, because the frame's Tools menu wants
    // one; only then are all cog windows closed under it.
    void frameWithoutACogWindowGetsNothing()
    {
        QFETCH(QString, tool);
        QFETCH(QString, prompt);
        start(QStringLiteral("MDI"));
        frame()->mnuFileNew_Click();
        openTool(tool);
        if (QTest::currentTestFailed())
            return;
        frame()->mnuMDIPopupCloseAll_Click();
        QCOMPARE(frame()->GetNumChildren(), 0);
        QVERIFY(!window_->activeDocument());
        // An Ok answer is queued only for the flag picker row, the one row that expects a prompt.
        if (!prompt.isEmpty())
            test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        // A marker status text makes any status message written by the tool show up as a change.
        window_->setStatusText(QStringLiteral("before"));
        const QStringList history = test_->history();

        writeWith(tool);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(frame()->GetNumChildren(), 0);
        QCOMPARE(window_->statusText(), QStringLiteral("before"));
        QCOMPARE(test_->history(), history);
        // Every prompt asked is collected; there must be exactly the expected one, or none at all.
        QStringList prompts;
        for (const auto& asked : std::as_const(test_->prompter.asked))
            prompts.append(asked.prompt);
        QCOMPARE(prompts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
    }

    // A click on a row puts the caret there and the focus into the cog, in its cog window or in
    // the Classic window.
    void outlineClickTakesTheFocusIntoTheCog_data() { addStyleRows(); }
    void outlineClickTakesTheFocusIntoTheCog()
    {
        QFETCH(QString, style);
        start(style);
        open(QStringLiteral("door.cog"), Door);
        CogDocument* door = window_->activeDocument();
        frmOutline* outline = showOutline();
        QVERIFY(outline);
        // The outline must be current and the active window before the click, so the test shows
        // that focus moves out of the tool window.
        QTRY_VERIFY(outline->isCurrent());
        QTRY_COMPARE(QApplication::activeWindow(), outline);
        // Row 1 is the second row, "5 message handler startup", so the caret must land where
        // "startup:" begins.
        ListClicks::click(*outline->lstOutline, 1);
        QCOMPARE(door->text().selectionStart(), int(door->plainText().indexOf(QLatin1String("startup:"))));
        // QTRY waits because the focus change can arrive through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), &door->text());
    }

    // The frame: the list is the active cog window's; with no cog window it says so.
    void outlineFollowsTheActiveCogWindow()
    {
        // The frame starts with no cog window here, so the outline first shows the no-cog label
        // and an empty list.
        start(QStringLiteral("MDI"));
        frmOutline* outline = showOutline();
        QVERIFY(outline);
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineNoCog);
        QVERIFY(outline->lblOutline->isVisibleTo(outline));
        QCOMPARE(outline->lstOutline->topLevelItemCount(), 0);

        open(QStringLiteral("door.cog"), Door);
        // Kept so that door's window can be reactivated after lift becomes active.
        QMdiSubWindow* doorWindow = frame()->activeCog()->subWindow();
        open(QStringLiteral("lift.cog"), Lift);
        QTRY_COMPARE(outline->windowTitle(), QStringLiteral("Outline - lift.cog"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), LiftRows);

        frame()->mdiArea->setActiveSubWindow(doorWindow);
        QTRY_COMPARE(outline->windowTitle(), QStringLiteral("Outline - door.cog"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), DoorRows);

        // Closing every window returns the outline to the no-cog label and the plain title, with
        // no cog shown.
        frame()->mnuMDIPopupCloseAll_Click();
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineNoCog);
        QCOMPARE(outline->lstOutline->topLevelItemCount(), 0);
        QCOMPARE(outline->windowTitle(), Texts::OutlineTitle);
        QVERIFY(!outline->shownCog());

        // A new, unsaved cog keeps the plain title, but the list now belongs to it and reports it
        // as empty.
        frame()->mnuFileNew_Click();
        QTRY_COMPARE(outline->lblOutline->text(), Texts::OutlineEmpty);
        QCOMPARE(outline->windowTitle(), Texts::OutlineTitle);
        QCOMPARE(outline->shownCog(), frame()->activeDocument());
    }

    // The Classic window keeps one cog: opening another file replaces the list.
    void outlineFollowsACogOpenedInTheClassicWindow()
    {
        // The Classic window keeps one cog, so opening lift must replace door's rows rather than
        // add to them.
        start(QStringLiteral("Classic"));
        open(QStringLiteral("door.cog"), Door);
        frmOutline* outline = showOutline();
        QVERIFY(outline);
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), DoorRows);
        open(QStringLiteral("lift.cog"), Lift);
        QTRY_COMPARE(outline->windowTitle(), QStringLiteral("Outline - lift.cog"));
        QTRY_VERIFY(outline->isCurrent());
        QCOMPARE(rows(*outline), LiftRows);
    }

private:
    void start(const QString& style)
    {
        test_ = std::make_unique<WindowTest>();
        window_ = test_->start(style);
        QVERIFY(window_);
        window_->show();
        // Waits until the window is mapped, so later clicks and focus changes have a real window
        // to act on.
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    // Null in the Classic style; callers branch on this.
    mdiMain* frame() const { return qobject_cast<mdiMain*>(window_); }
    // The caption that shows whether the cog is modified: its cog window's, or the Classic window's.
    QString cogCaption() const { return frame() ? frame()->activeCog()->windowTitle() : window_->windowTitle(); }
    // Writes the bytes to a file in the test environment and opens it; a failure returns only from
    // this helper.
    void open(const QString& name, const QByteArray& bytes)
    {
        QVERIFY(openCog(*window_, test_->environment.write(name, bytes)));
    }
    // Returns the outline form loaded by the program's forms, or null if the menu command loaded
    // none; callers verify the result.
    frmOutline* showOutline()
    {
        trigger(*window_, QStringLiteral("mnuToolsOutline"));
        return test_->program.forms().loaded<frmOutline>();
    }

    // Shows the tool by its menu command (the frame's Tools menu wants a cog window).
    void openTool(const QString& tool)
    {
        // The flag picker is reached through the Hex tool's selector button, and it must appear as
        // a child of that window.
        if (tool == QLatin1String("flag picker")) {
            trigger(*window_, QStringLiteral("mnuToolsHex"));
            auto* hex = window_->findChild<frmHex*>();
            QVERIFY(hex);
            hex->cmdSelector->click();
            QVERIFY(hex->findChild<frmSelector*>());
        } else if (tool == QLatin1String("Symbol Builder")) {
            trigger(*window_, QStringLiteral("mnuToolsSymbol"));
        } else if (tool == QLatin1String("Add Verb")) {
            trigger(*window_, QStringLiteral("mnuToolsVerb"));
        } else if (tool == QLatin1String("Verb list")) {
            trigger(*window_, QStringLiteral("mnuHelpVerb"));
        } else {
            // An unknown tool name fails the test; callers see this through currentTestFailed().
            QFAIL(qPrintable(QStringLiteral("no tool ") + tool));
        }
    }

    // Has the tool shown write into the cog as the user does.
    void writeWith(const QString& tool)
    {
        // Each branch finds its tool window with findChild on the main window, so the tool must be
        // a descendant of it.
        if (tool == QLatin1String("flag picker")) {
            auto* selector = window_->findChild<frmSelector*>();
            QVERIFY(selector && selector->isVisible());
            selector->chk[3]->setChecked(true);
            QTest::mouseClick(selector->cmdInsert, Qt::LeftButton);
        } else if (tool == QLatin1String("Symbol Builder")) {
            auto* symbol = window_->findChild<frmSymbol*>();
            QVERIFY(symbol && symbol->isVisible());
            // Typed key by key into the combo box and the line edit; the row expects "sound hit\n"
            // in the cog.
            QTest::keyClicks(symbol->cmbSymbol, QStringLiteral("sound"));
            QTest::keyClicks(symbol->txtSymbol, QStringLiteral("hit"));
            QTest::mouseClick(symbol->cmdAdd, Qt::LeftButton);
        } else if (tool == QLatin1String("Add Verb")) {
            auto* add = window_->findChild<frmAdd*>();
            QVERIFY(add && add->isVisible());
            add->txtAdd->setText(QStringLiteral("Sleep(1.0);"));
            QTest::mouseClick(add->cmdAdd, Qt::LeftButton);
        } else {
            auto* verbs = window_->findChild<frmVerbs*>();
            // The verb list must be exposed before the double-click on row 0; the row expects
            // "AIClearMode(actor, flags);  \n".
            QVERIFY(verbs && QTest::qWaitForWindowExposed(verbs));
            ListClicks::doubleClick(*verbs->lstVerbs, 0);
        }
    }

    // Owns the WindowTest; window_ is the window it started.
    std::unique_ptr<WindowTest> test_;
    MainWindow* window_ = nullptr;
};

// QTEST_MAIN creates the QApplication and runs each private slot; the moc include supplies the
// meta-object for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestToolTargets)
#include "tst_tooltargets.moc"
