/*
 * Tests the tool windows hosted by the main windows. Most tests open a tool by triggering its menu
 * item and find it as a child of the window that opened it. They then check that Forms::loaded
 * reports the same instance, that hiding keeps the instance and its contents, and that close
 * followed by deferred deletion forgets it. The On Top tests spy on the mnuHelpOnTop action's
 * toggled signal: a main window that is On Top toggles off and then on again around a window shown
 * over it, and one that is not toggles never. init always starts a frame, and tests that need
 * another style reset WindowTest and start their own main window.
 */
#include "ListClicks.h"
#include "WindowTest.h"

#include "core/Preferences.h"
#include "core/VerbTable.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmSelector.h"
#include "toolwindows/frmVerbs.h"
#include "windows/Forms.h"
#include "windows/frmMain.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

// Tool windows in the running program: each is one instance made by its menu command, owned by
// the main window that opened it; what they show over another window goes over the main window
// ViewStyle names, which keeps its On Top state; their status messages reach that window.
class TestToolHosts : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<WindowTest>();
        // Every test begins with a frame window, which tests needing a particular style discard by
        // resetting test_.
        frame_ = test_->startFrame();
        QVERIFY(frame_);
    }
    void cleanup() { test_.reset(); }

    // Hidden, the window is kept as the user left it; closed, it is forgotten.
    void menuCommandShowsTheOneInstance()
    {
        trigger(*frame_, QStringLiteral("mnuToolsHex"));
        QPointer<frmHex> hex = frame_->findChild<frmHex*>();
        QVERIFY(hex && hex->isVisible());
        QCOMPARE(hex->parentWidget(), frame_);
        QCOMPARE(test_->program.forms().loaded<frmHex>(), hex.data());
        hex->txtHexDec->setText(QStringLiteral("FF"));
        // Close here only hides the window. After deferred deletes are delivered, the command
        // finds the same object with "FF" still typed in it.
        hex->cmdClose->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        trigger(*frame_, QStringLiteral("mnuToolsHex"));
        QCOMPARE(frame_->findChild<frmHex*>(), hex.data());
        QVERIFY(hex->isVisible());
        QCOMPARE(hex->txtHexDec->text(), QStringLiteral("FF"));

        // A real close followed by deferred deletion nulls the QPointer and unloads the form. The
        // next command builds a new window whose field starts empty.
        QVERIFY(hex->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!hex);
        QVERIFY(!test_->program.forms().loaded<frmHex>());
        trigger(*frame_, QStringLiteral("mnuToolsHex"));
        QVERIFY(test_->program.forms().loaded<frmHex>());
        QCOMPARE(test_->program.forms().loaded<frmHex>()->txtHexDec->text(), QString());
    }

    // Only the exact "MDI" chooses the frame; "mdi" counts as the Classic window, as in the status
    // tests.
    void toolWindowShowsOverTheViewStyleWindow_data()
    {
        QTest::addColumn<QString>("viewStyle");
        QTest::addColumn<bool>("frameChosen");
        QTest::newRow("MDI") << "MDI" << true;
        QTest::newRow("Classic") << "Classic" << false;
        QTest::newRow("other case") << "mdi" << false;
    }
    void toolWindowShowsOverTheViewStyleWindow()
    {
        QFETCH(QString, viewStyle);
        QFETCH(bool, frameChosen);
        trigger(*frame_, QStringLiteral("mnuToolsHex"));
        auto* hex = frame_->findChild<frmHex*>();
        QVERIFY(hex);
        // A Classic window is shown beside the frame, and both are put On Top. The spied toggles
        // then reveal which of the two was taken off top while the selector was shown.
        auto* classic = new frmMain(test_->program);
        classic->show();
        frame_->OnTop();
        classic->OnTop();
        // ViewStyle is set and the spies are attached only after the OnTop calls, so the spies
        // count just the toggles caused by opening the selector.
        test_->set(Pref::ViewStyle.key, viewStyle);
        QSignalSpy frameOnTop(&action(*frame_, QStringLiteral("mnuHelpOnTop")), &QAction::toggled);
        QSignalSpy classicOnTop(&action(*classic, QStringLiteral("mnuHelpOnTop")), &QAction::toggled);
        QTest::mouseClick(hex->cmdSelector, Qt::LeftButton);
        auto* selector = hex->findChild<frmSelector*>();
        QVERIFY(selector && selector->isVisible());
        // Off the top while the window is shown, and on it again.
        QCOMPARE(frameOnTop.size(), frameChosen ? 2 : 0);
        QCOMPARE(classicOnTop.size(), frameChosen ? 0 : 2);
        QVERIFY(frame_->onTopChecked());
        QVERIFY(classic->onTopChecked());
    }

    void statusReachesTheClassicWindow()
    {
        // Starts over with a Classic main window, so the hex window is hosted there rather than by
        // the frame from init.
        test_.reset();
        test_ = std::make_unique<WindowTest>();
        MainWindow* classic = test_->start(QStringLiteral("Classic"));
        QVERIFY(qobject_cast<frmMain*>(classic));
        trigger(*classic, QStringLiteral("mnuToolsHex"));
        auto* hex = classic->findChild<frmHex*>();
        QVERIFY(hex && hex->isVisible());
        hex->txtResult->setText(QStringLiteral("0x8"));
        // Copy reports "Copied " followed by the result field. Here the field holds "0x8", giving
        // "Copied 0x8" in the Classic status bar and as the latest history entry.
        hex->cmdCopy->click();
        QCOMPARE(classic->statusText(), QStringLiteral("Copied 0x8"));
        QCOMPARE(test_->history().last(), QStringLiteral("Copied 0x8"));
    }

    // Each tool window of a menu command shows over the main window that opened it, which keeps its
    // On Top state: off while the window is shown, on again after.
    void menuCommandShowsItsWindowOverTheMainWindow_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("onTop");
        // Each entry is a menu item name and the object name of the window it opens. The rows
        // cover both styles and both On Top states, 12 rows in all.
        const char* tools[][2] = {
            {"mnuToolsSymbol", "frmSymbol"},
            {"mnuToolsVerb", "frmAdd"},
            {"mnuHelpVerb", "frmVerbs"},
        };
        for (const char* style : {"MDI", "Classic"}) {
            for (const auto& tool : tools) {
                for (bool onTop : {true, false}) {
                    QTest::addRow("%s, %s, %s", style, tool[1], onTop ? "on top" : "not on top")
                        << style << tool[0] << tool[1] << onTop;
                }
            }
        }
    }
    void menuCommandShowsItsWindowOverTheMainWindow()
    {
        QFETCH(QString, style);
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(bool, onTop);
        // Each row needs a main window of its own style, so the frame from init is discarded.
        test_.reset();
        test_ = std::make_unique<WindowTest>();
        MainWindow* main = test_->start(style);
        QVERIFY(main);
        // The frame's Tools menu wants a cog window.
        trigger(*main, QStringLiteral("mnuFileNew"));
        if (onTop)
            trigger(*main, QStringLiteral("mnuHelpOnTop"));
        QCOMPARE(main->onTopChecked(), onTop);
        QSignalSpy onTopToggled(&action(*main, QStringLiteral("mnuHelpOnTop")), &QAction::toggled);

        trigger(*main, item);

        // FindDirectChildrenOnly makes the test fail if the tool was parented anywhere below the
        // main window rather than to it directly.
        auto* tool = main->findChild<QWidget*>(window, Qt::FindDirectChildrenOnly);
        QVERIFY(tool && tool->isVisible());
        QCOMPARE(tool->parentWidget(), main);
        if (onTop) {
            // The first toggle turns On Top off while the tool is shown; the second restores it.
            QCOMPARE(onTopToggled.size(), 2);
            QCOMPARE(onTopToggled.at(0).at(0).toBool(), false);
            QCOMPARE(onTopToggled.at(1).at(0).toBool(), true);
        } else {
            QCOMPARE(onTopToggled.size(), 0);
        }
        QCOMPARE(main->onTopChecked(), onTop);
        // Besides the menu check mark, the window flag itself must still carry
        // WindowStaysOnTopHint after the tool was shown.
        QCOMPARE(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    }

    // Options belongs to the main window it is opened from, so that the window system keeps it
    // above that window, also when the window is On Top.
    void optionsBelongToTheMainWindow_data() { addStyleRows(); }
    void optionsBelongToTheMainWindow()
    {
        QFETCH(QString, style);
        test_.reset();
        test_ = std::make_unique<WindowTest>();
        MainWindow* main = test_->start(style);
        QVERIFY(main);
        trigger(*main, QStringLiteral("mnuHelpOnTop"));
        trigger(*main, QStringLiteral("mnuToolsOptions"));
        auto* options = main->findChild<QWidget*>(QStringLiteral("frmOptions"), Qt::FindDirectChildrenOnly);
        QVERIFY(options && options->isVisible());
        QVERIFY(options->isWindow());
        QVERIFY(options->windowHandle());
        // The window system keeps Options above the main window through this transient parent on
        // the native window handle.
        QCOMPARE(options->windowHandle()->transientParent(), main->windowHandle());
    }

    // The command shows the window loaded; once it is closed, the command makes a new one.
    void closedWindowIsMadeAnewByItsCommand_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("Symbol Builder") << "mnuToolsSymbol"
                                        << "frmSymbol";
        QTest::newRow("Add Verb") << "mnuToolsVerb"
                                  << "frmAdd";
        QTest::newRow("Verb list") << "mnuHelpVerb"
                                   << "frmVerbs";
        QTest::newRow("Find in Files") << "mnuToolsFindFiles"
                                       << "frmFindFiles";
        QTest::newRow("Outline") << "mnuToolsOutline"
                                 << "frmOutline";
    }
    void closedWindowIsMadeAnewByItsCommand()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        // The frame's Tools menu wants a cog window, so a new cog is opened first in every row.
        trigger(*frame_, QStringLiteral("mnuFileNew"));
        trigger(*frame_, item);
        QPointer<QWidget> tool = frame_->findChild<QWidget*>(window, Qt::FindDirectChildrenOnly);
        QVERIFY(tool && tool->isVisible());
        // Hiding keeps the instance: the command shows it again without making a second child.
        tool->hide();
        trigger(*frame_, item);
        QCOMPARE(frame_->findChildren<QWidget*>(window, Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(frame_->findChild<QWidget*>(window, Qt::FindDirectChildrenOnly), tool.data());
        QVERIFY(tool->isVisible());

        // Closing with deferred deletion destroys the tool, and the same command then builds a
        // visible replacement.
        QVERIFY(tool->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tool);
        trigger(*frame_, item);
        auto* again = frame_->findChild<QWidget*>(window, Qt::FindDirectChildrenOnly);
        QVERIFY(again && again->isVisible());
    }

    // The Verb list shown again is the one loaded, as the user left it; closed, it keeps no
    // placement and is loaded anew, whole.
    void verbListShownAgainIsTheLoadedOne()
    {
        test_.reset();
        test_ = std::make_unique<WindowTest>();
        MainWindow* classic = test_->start(QStringLiteral("Classic"));
        QVERIFY(classic);
        trigger(*classic, QStringLiteral("mnuHelpVerb"));
        frmVerbs* verbs = test_->program.forms().loaded<frmVerbs>();
        QVERIFY(verbs && QTest::qWaitForWindowExposed(verbs));
        // Selects row 5 with a click, so the check after the second command can see the selection
        // survive.
        ListClicks::click(*verbs->lstVerbs, 5);
        QVERIFY(verbs->lstVerbs->item(0));
        QListWidgetItem* first = verbs->lstVerbs->item(0);

        trigger(*classic, QStringLiteral("mnuHelpVerb"));
        QCOMPARE(test_->program.forms().loaded<frmVerbs>(), verbs);
        // The same first item pointer shows the list was not refilled when the loaded window was
        // shown again.
        QCOMPARE(verbs->lstVerbs->item(0), first);
        QCOMPARE(verbs->lstVerbs->selectedItems().size(), 1);
        QCOMPARE(verbs->lstVerbs->row(verbs->lstVerbs->selectedItems().first()), 5);
        QCOMPARE(verbs->lstVerbs->count(), VerbTable::instance().count());

        verbs->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!test_->program.forms().loaded<frmVerbs>());
        // No Width is stored under the frmVerbs settings group after the close.
        QVERIFY(test_->settings().get(QStringLiteral("frmVerbs"), QStringLiteral("Width")).isEmpty());
        trigger(*classic, QStringLiteral("mnuHelpVerb"));
        frmVerbs* again = test_->program.forms().loaded<frmVerbs>();
        QVERIFY(again && again->isVisible());
        // The freshly loaded list holds one row per VerbTable entry, just as the first one did.
        QCOMPARE(again->lstVerbs->count(), VerbTable::instance().count());
    }

private:
    std::unique_ptr<WindowTest> test_;
    // Set by every init from startFrame; tests that reset test_ do not use it afterwards.
    mdiMain* frame_ = nullptr;
};

QTEST_MAIN(TestToolHosts)
#include "tst_toolhosts.moc"
