#include "WindowTest.h"

#include "core/Texts.h"

#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "toolwindows/frmCheck.h"
#include "windows/frmCog.h"
#include "windows/frmMain.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QByteArray Door =
    "# door\r\nsymbols\r\nsound      doorsound\r\nthing      door    linkid=1\r\n"
    "message    activated\r\nend\r\ncode\r\nactivated:\r\n"
    "    SetPulse(0.5);\r\n    MoveToFrame(door, 1, 8.0);\r\n    Sleep(2);\r\n    return;\r\nend\r\n";

}

// Check Cog in the main windows: the findings underlined in the cog and listed in the Cog Check
// window, which follows the cog being edited; and the Editor settings reaching every open cog.
class TestCheckCog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<WindowTest>();
        frame_ = test_->startFrame();
        openCog(*frame_, test_->environment.write(QStringLiteral("door.cog"), Door));
        QVERIFY(assist());
        QVERIFY(QTest::qWaitForWindowExposed(frame_));
    }
    void cleanup() { test_.reset(); }

    void checkCog()
    {
        caretAt(10, 4);
        QTest::keyClicks(box(), QStringLiteral("SetThingFlag(door, 4);"));
        ::trigger(*frame_, QStringLiteral("mnuToolsCheck"));
        QCOMPARE(frame_->statusText(), QStringLiteral("Cog checked: 1 problem."));
        QCOMPARE(test_->history().last(), QStringLiteral("Cog checked: 1 problem."));
        auto* list = frame_->findChild<frmCheck*>();
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->windowTitle(), QStringLiteral("Cog Check - door.cog"));
        QCOMPARE(list->lstFindings->topLevelItemCount(), 1);
        QTreeWidgetItem* row = list->lstFindings->topLevelItem(0);
        QCOMPARE(row->text(0), QStringLiteral("Warning"));
        QVERIFY(!row->icon(0).isNull());
        QCOMPARE(row->text(1), QStringLiteral("11"));
        QCOMPARE(row->text(2), QStringLiteral("5"));
        QVERIFY(row->text(3).contains(QStringLiteral("setthingflag"), Qt::CaseInsensitive));
        QCOMPARE(assist()->underlinedFindings(), 1);

        // Hovering the underlined name tells the finding.
        const int underlined = box()->plainOffset(box()->positionFromLineIndex(10, 6));
        QCOMPARE(assist()->findingAt(underlined), row->text(3));
        QVERIFY(assist()->findingAt(underlined - 6 + 30).isEmpty());
        const QPoint point = box()->positionRect(box()->boxPosition(underlined)).center();
        QHelpEvent hover(QEvent::ToolTip, point, box()->viewport()->mapToGlobal(point));
        QVERIFY(QCoreApplication::sendEvent(box()->viewport(), &hover));
        QTRY_COMPARE(QToolTip::text(), row->text(3));

        caretAt(0, 0);
        list->lstFindings->setCurrentItem(row);
        QTest::keyClick(list->lstFindings, Qt::Key_Return);
        QCOMPARE(box()->caretLine(), 10);
        QCOMPARE(box()->caretColumn(), 4);

        // Editing another line keeps the underline; editing its own line removes it.
        caretAt(3, 0);
        QTest::keyClicks(box(), QStringLiteral(" "));
        QCOMPARE(assist()->underlinedFindings(), 1);
        caretAt(10, 0);
        QTest::keyClicks(box(), QStringLiteral(" "));
        QCOMPARE(assist()->underlinedFindings(), 0);
    }

    void checkWindowFollowsTheActiveCog()
    {
        ::trigger(*frame_, QStringLiteral("mnuToolsCheck"));
        auto* list = frame_->findChild<frmCheck*>();
        QVERIFY(list);
        QCOMPARE(list->lstFindings->topLevelItemCount(), 0);
        CogTextEdit* door = box();
        caretAt(10, 4);
        QTest::keyClicks(door, QStringLiteral("Frobnicate(1);"));
        ::trigger(*frame_, QStringLiteral("mnuToolsCheck"));
        QCOMPARE(list->lstFindings->topLevelItemCount(), 1);

        // Another cog, never checked: its name and an empty list, not the door's findings.
        QString path = test_->environment.write(QStringLiteral("lift.cog"), Door);
        frame_->OpenFile(path);
        QVERIFY(box() != door);
        box()->setFocus();
        QTRY_COMPARE(list->windowTitle(), QStringLiteral("Cog Check - lift.cog"));
        QCOMPARE(list->lstFindings->topLevelItemCount(), 0);

        // Back to the door: its last check again.
        door->setFocus();
        QTRY_COMPARE(list->windowTitle(), QStringLiteral("Cog Check - door.cog"));
        QCOMPARE(list->lstFindings->topLevelItemCount(), 1);

        // Closing the door (its change answered No to saving) leaves no findings of a cog that is gone.
        frmCog* doorWindow = nullptr;
        for (QWidget* widget = door; widget && !doorWindow; widget = widget->parentWidget())
            doorWindow = qobject_cast<frmCog*>(widget);
        QVERIFY(doorWindow);
        test_->prompter.answers.enqueue(Prompter::Answer::No);
        QVERIFY(doorWindow->subWindow()->close());
        QTRY_COMPARE(list->lstFindings->topLevelItemCount(), 0);
    }

    void levelsAreUnderlinedDifferently()
    {
        // A note (a local read before it is set) and a warning (an unknown verb), counted apart.
        caretAt(3, 0);
        box()->replaceSelection(QStringLiteral("int count local\n"));
        caretAt(11, 4);
        QTest::keyClicks(box(), QStringLiteral("count = count + 1; Frobnicate(1);"));
        ::trigger(*frame_, QStringLiteral("mnuToolsCheck"));
        QCOMPARE(frame_->statusText(), QStringLiteral("Cog checked: 1 problem, 1 note."));
        QCOMPARE(assist()->underlinedFindings(), 2);
        QSet<int> styles;
        for (const coglang::Severity level :
            {coglang::Severity::Error, coglang::Severity::Warning, coglang::Severity::Note}) {
            const int indicator = CogAssist::indicatorOf(level);
            if (drawsIndicator(indicator))
                styles.insert(int(box()->SendScintilla(QsciScintillaBase::SCI_INDICGETSTYLE, indicator)));
        }
        QCOMPARE(styles.size(), 2);
    }

    void checkOfCleanCogInClassicWindow()
    {
        test_.reset();
        test_ = std::make_unique<WindowTest>();
        auto* classic = qobject_cast<frmMain*>(test_->start(QStringLiteral("Classic")));
        openCog(*classic, test_->environment.write(QStringLiteral("door.cog"), Door));
        ::trigger(*classic, QStringLiteral("mnuToolsCheck"));
        QCOMPARE(classic->statusText(), QStringLiteral("Cog checked: no problems."));
        QVERIFY(CogAssist::of(*classic->txtMain)->highlighting());
        QVERIFY(!classic->document().Modified());
    }

    // The Classic window keeps one box for every cog: Open and New leave nothing of the cog before
    // in the list, which goes on with the new cog's own checks.
    void classicOpenAndNewLeaveNoRowsOfTheCogBefore()
    {
        test_.reset();
        test_ = std::make_unique<WindowTest>();
        auto* classic = qobject_cast<frmMain*>(test_->start(QStringLiteral("Classic")));
        QByteArray wrong = Door;
        wrong.replace("Sleep(2);", "Frobnicate(2);");
        openCog(*classic, test_->environment.write(QStringLiteral("wrong.cog"), wrong));
        ::trigger(*classic, QStringLiteral("mnuToolsCheck"));
        auto* list = classic->findChild<frmCheck*>();
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->lstFindings->topLevelItemCount(), 1);

        QString door = test_->environment.write(QStringLiteral("door.cog"), Door);
        classic->OpenFile(door);
        QCOMPARE(list->windowTitle(), QStringLiteral("Cog Check - door.cog"));
        QCOMPARE(list->lstFindings->topLevelItemCount(), 0);
        QTRY_COMPARE(list->lblCheck->text(), Texts::CheckNoProblems);

        QString again = test_->environment.file(QStringLiteral("wrong.cog"));
        classic->OpenFile(again);
        QTRY_COMPARE(list->lstFindings->topLevelItemCount(), 1);
        QCOMPARE(list->lstFindings->topLevelItem(0)->text(1), QStringLiteral("11"));

        classic->mnuFileNew_Click();
        QCOMPARE(list->windowTitle(), QStringLiteral("Cog Check - Untitled.cog"));
        QCOMPARE(list->lstFindings->topLevelItemCount(), 0);
        QCOMPARE(test_->prompter.unexpected, QStringList());
    }

    // With checking while typing off, only Check Cog checks, and the list says when it is older
    // than the text.
    void liveCheckingOff()
    {
        QVERIFY(test_->program.preferences().set(Pref::LiveCheck, false));
        CogDocument& door = frame_->activeCog()->document();
        caretAt(10, 4);
        QTest::keyClicks(box(), QStringLiteral("Frobnicate(1);"));
        QVERIFY(!door.checkPending());
        QCOMPARE(assist()->underlinedFindings(), 0);
        ::trigger(*frame_, QStringLiteral("mnuToolsCheck"));
        auto* list = frame_->findChild<frmCheck*>();
        QCOMPARE(list->lstFindings->topLevelItemCount(), 1);
        QCOMPARE(assist()->underlinedFindings(), 1);
        caretAt(0, 0);
        QTest::keyClicks(box(), QStringLiteral("#"));
        QVERIFY(!door.checkPending());
        QCOMPARE(list->lblCheck->text(), Texts::CheckOutOfDate);

        // On again: the text as it is gets checked.
        QVERIFY(test_->program.preferences().set(Pref::LiveCheck, true));
        QVERIFY(door.checkPending());
        QTRY_COMPARE(door.checkState(), CogDocument::CheckState::Current);
        QVERIFY(list->lblCheck->isHidden());
        QCOMPARE(list->lstFindings->topLevelItemCount(), 1);
    }

    // The count Check Cog puts in the status line follows the checks made while typing, without
    // filling the Message History, until the status line tells something else.
    void statusCountFollowsTheText()
    {
        CogDocument& door = frame_->activeCog()->document();
        caretAt(10, 4);
        QTest::keyClicks(box(), QStringLiteral("Frobnicate(1);"));
        ::trigger(*frame_, QStringLiteral("mnuToolsCheck"));
        QCOMPARE(frame_->statusText(), QStringLiteral("Cog checked: 1 problem."));
        const int kept = test_->history().size();

        box()->undo();
        QTRY_COMPARE(frame_->statusText(), QStringLiteral("Cog checked: no problems."));
        QCOMPARE(test_->history().size(), kept);

        test_->program.status().ShowStatus(QStringLiteral("Something else."));
        caretAt(10, 4);
        QTest::keyClicks(box(), QStringLiteral("Frobnicate(1);"));
        QTRY_COMPARE(door.checkState(), CogDocument::CheckState::Current);
        QCOMPARE(door.findings().size(), 1);
        QCOMPARE(frame_->statusText(), QStringLiteral("Something else."));
    }

    // A setting changed reaches every open cog at once, and cog windows opened later read it.
    void editorSettingsReachEveryCog()
    {
        CogTextEdit* door = box();
        frame_->mnuFileNew_Click();
        QVERIFY(door->lineNumbersShown() && box()->lineNumbersShown());
        QVERIFY(test_->program.preferences().set(Pref::LineNumbers, false));
        QVERIFY(!door->lineNumbersShown());
        QVERIFY(!box()->lineNumbersShown());
        frame_->mnuFileNew_Click();
        QVERIFY(!box()->lineNumbersShown());
    }

private:
    CogTextEdit* box() const { return frame_->activeCog()->txtMain; }
    // The box tells of caret moves as it shows them.
    void caretShown() { box()->viewport()->repaint(); }
    CogAssist* assist() const { return CogAssist::of(*box()); }

    void caretAt(int line, int column)
    {
        box()->setCursorPosition(line, column);
        caretShown();
    }

    bool drawsIndicator(int indicator) const
    {
        for (long at = 0; at < box()->length();) {
            if (box()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, at) != 0)
                return true;
            const long next = box()->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, indicator, at);
            if (next <= at)
                return false;
            at = next;
        }
        return false;
    }

    std::unique_ptr<WindowTest> test_;
    mdiMain* frame_ = nullptr;
};

QTEST_MAIN(TestCheckCog)
#include "tst_checkcog.moc"
