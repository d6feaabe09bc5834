/*
 * Tests the Status service against two main windows that init builds side by side on one
 * WindowTest program: a frame (mdiMain) and a Classic window (frmMain). Each test sets preferences
 * with test_->set, then calls ShowStatus or ShowError. It then checks which window's statusText
 * changed, what the fake prompter was asked and what test_->history() now holds. ViewStyle picks
 * the window that shows a plain message. ErrorStyle and ErrorContent decide where an error goes
 * and which prefix it gets.
 */
#include "WindowTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Status.h"
#include "toolwindows/frmHistory.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// Status messages, errors in their three styles, and the Message History.
class TestStatus : public QObject {
    Q_OBJECT
private slots:
    // Both windows are made fresh for every test, so the ViewStyle preference alone decides which
    // of them receives a message.
    void init()
    {
        test_ = std::make_unique<WindowTest>();
        frame_ = new mdiMain(test_->program);
        classic_ = new frmMain(test_->program);
    }
    void cleanup() { test_.reset(); }

    // The match is exact. Only "MDI" reaches the frame, while an empty value and "mdi" both fall
    // to the Classic window. Every row still records the message in the history exactly once.
    void statusGoesToWindowNamedByViewStyle_data()
    {
        QTest::addColumn<QString>("viewStyle");
        QTest::addColumn<bool>("toFrame");
        QTest::newRow("MDI") << "MDI" << true;
        QTest::newRow("Classic") << "Classic" << false;
        QTest::newRow("absent") << "" << false;
        QTest::newRow("other case") << "mdi" << false;
    }
    void statusGoesToWindowNamedByViewStyle()
    {
        QFETCH(QString, viewStyle);
        QFETCH(bool, toFrame);
        test_->set(Pref::ViewStyle.key, viewStyle);
        status().ShowStatus(QStringLiteral("hello"));
        QCOMPARE(frame_->statusText(), toFrame ? QStringLiteral("hello") : QString());
        QCOMPARE(classic_->statusText(), toFrame ? QString() : QStringLiteral("hello"));
        QCOMPARE(test_->history(), QStringList{QStringLiteral("hello")});
    }

    // With no ViewStyle stored, the previous test's empty row sends a message to the Classic
    // window. Once that window is deleted, the same call lands in the frame instead.
    void statusFallsBackToTheRunningWindow()
    {
        delete classic_;
        status().ShowStatus(QStringLiteral("frame only"));
        QCOMPARE(frame_->statusText(), QStringLiteral("frame only"));
    }

    // The history form is not loaded before the first message, and loading it does not show it.
    // Two identical messages are kept as two entries, not merged.
    void historyIsLoadedHiddenAndKeepsRepeats()
    {
        QVERIFY(!test_->program.forms().loadedHistory());
        status().ShowStatus(QStringLiteral("same"));
        status().ShowStatus(QStringLiteral("same"));
        frmHistory* history = test_->program.forms().loadedHistory();
        QVERIFY(history);
        QVERIFY(!history->isVisible());
        QCOMPARE(test_->history(), QStringList({QStringLiteral("same"), QStringLiteral("same")}));
    }

    void clearHistoryThenClose()
    {
        status().ShowStatus(QStringLiteral("one"));
        frmHistory* history = test_->program.forms().loadedHistory();
        history->cmdClear->click();
        QCOMPARE(history->lstHistory->count(), 0);
        QVERIFY(history->close());
        // Deferred deletes are delivered here so the closed history form is really destroyed
        // before loadedHistory is checked for null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!test_->program.forms().loadedHistory());
        // A message after the form was unloaded starts a new history, so it holds only "two" and
        // nothing from before the close.
        status().ShowStatus(QStringLiteral("two"));
        QCOMPARE(test_->history(), QStringList{QStringLiteral("two")});
    }

    void messageHistoryCommandShowsIt()
    {
        status().ShowStatus(QStringLiteral("seen"));
        ::trigger(*classic_, QStringLiteral("mnuSBPopupHistory"));
        QVERIFY(test_->program.forms().loadedHistory()->isVisible());
        // The Message History command on the Classic window makes the loaded history visible. The
        // neighbouring Clear item is looked up by name and must carry the wording "Clear on
        // keypress".
        QCOMPARE(::action(*classic_, QStringLiteral("mnuSBPopupClear")).text(), QStringLiteral("Clear on keypress"));
    }

    // The prefix depends on an exact match: only "Profane" gives the Damnit wording. An empty
    // value, "Family" and lower-case "profane" all give the Darn it wording.
    void errorWording_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("absent") << ""
                                << "Darn it, some sort of error ";
        QTest::newRow("Family") << "Family"
                                << "Darn it, some sort of error ";
        QTest::newRow("Profane") << "Profane"
                                 << "Damnit, some sort of error ";
        QTest::newRow("profane in lower case") << "profane"
                                               << "Darn it, some sort of error ";
    }
    void errorWording()
    {
        QFETCH(QString, content);
        QFETCH(QString, prefix);
        test_->set(Pref::ErrorContent.key, content);
        test_->set(Pref::ErrorStyle.key, QStringLiteral("StatusBar"));
        status().ShowError(Texts::ErrFindingParsec);
        QCOMPARE(classic_->statusText(), prefix + QStringLiteral("finding Parsec."));
        // With ErrorStyle set to StatusBar, the error appears in the Classic window's status bar
        // but is not recorded in the history.
        QVERIFY(test_->history().isEmpty());
    }

    void errorStyles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("inStatusBar");
        QTest::addColumn<bool>("inMessageBox");
        QTest::addColumn<bool>("inHistory");
        // No style stored: the status bar and the history, so a failure never looks like success.
        QTest::newRow("absent") << "" << true << false << true;
        QTest::newRow("None") << "None" << false << false << false;
        QTest::newRow("StatusBar") << "StatusBar" << true << false << false;
        QTest::newRow("MessageBox") << "MessageBox" << false << true << false;
    }
    void errorStyles()
    {
        QFETCH(QString, style);
        QFETCH(bool, inStatusBar);
        QFETCH(bool, inMessageBox);
        QFETCH(bool, inHistory);
        test_->set(Pref::ErrorStyle.key, style);
        // An Ok answer is queued for every row, but only the MessageBox row asks the prompter,
        // which the asked count of 1 or 0 confirms.
        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        status().ShowError(Texts::ErrLoadingJK);
        // No ErrorContent is set in this test, so the expected text carries the Family prefix
        // ahead of the error.
        const QString text = Texts::FamilyPrefix + Texts::ErrLoadingJK;
        QCOMPARE(classic_->statusText(), inStatusBar ? text : QString());
        QCOMPARE(test_->prompter.asked.size(), inMessageBox ? 1 : 0);
        if (inMessageBox) {
            const auto& box = test_->prompter.asked.first();
            QCOMPARE(box.prompt, text);
            QCOMPARE(box.title, QStringLiteral("Error."));
            QCOMPARE(box.buttons, Prompter::Buttons::Ok);
            QCOMPARE(box.icon, Prompter::Icon::Critical);
        }
        QCOMPARE(test_->history(), inHistory ? QStringList{text} : QStringList());
    }

    void clearOnKeypress()
    {
        ::trigger(*classic_, QStringLiteral("mnuSBPopupClear"));
        QVERIFY(classic_->clearOnKeypressChecked());
        status().ShowStatus(QStringLiteral("before typing"));
        // Typing one character into txtMain clears the status text while Clear on keypress is
        // checked, but the message stays in the history.
        QTest::keyClicks(classic_->txtMain, QStringLiteral("x"));
        QCOMPARE(classic_->statusText(), QString());
        QCOMPARE(test_->history(), QStringList{QStringLiteral("before typing")});

        // A command that changes the text before it reports keeps its message.
        test_->prompter.answers.enqueue(Prompter::Answer::No);
        ::trigger(*classic_, QStringLiteral("mnuFileNew"));
        QCOMPARE(classic_->statusText(), Texts::NewCog);
    }

private:
    // All tests reach the one Status object owned by the WindowTest program.
    Status& status() { return test_->program.status(); }

    std::unique_ptr<WindowTest> test_;
    // Both pointers are set again by every init; classic_ is deleted by
    // statusFallsBackToTheRunningWindow.
    mdiMain* frame_ = nullptr;
    frmMain* classic_ = nullptr;
};

QTEST_MAIN(TestStatus)
#include "tst_status.moc"
