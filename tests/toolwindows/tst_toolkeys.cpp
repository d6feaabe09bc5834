/*
 * Drives each tool window with real key clicks and checks what happens to the window and to the
 * open cog. Each test starts from init, which builds a fresh ToolTest, opens one cog holding
 * "Sleep(1);\n", makes a finder and shows the host. cleanup tears these down in reverse order.
 * window_ is a QPointer, so a window that deletes itself on close reads as null and tests can tell
 * deleted from hidden. The _data functions feed window names or keys to the tests of the same
 * name, while show and firstField pick the window and the widget that gets the key.
 */
#include "ToolTest.h"

#include "core/Preferences.h"
#include "core/VerbTable.h"
#include "editor/CogDocument.h"
#include "editor/CogFinder.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmAdd.h"
#include "toolwindows/frmCheck.h"
#include "toolwindows/frmFind.h"
#include "toolwindows/frmFindFiles.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmHistory.h"
#include "toolwindows/frmOptions.h"
#include "toolwindows/frmOutline.h"
#include "toolwindows/frmSelector.h"
#include "toolwindows/frmSymbol.h"
#include "toolwindows/frmVerbs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

// Every tool window answers the keyboard as a dialog does: Esc closes it (Options: Cancel), Enter
// presses the focused button, else the default one; the Verb list inserts its row on Enter, and
// Ctrl+PageDown and Ctrl+PageUp step through the tabs of Options.
class TestToolKeys : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<ToolTest>();
        // Every test compares against this exact text, either to prove a key added nothing or to
        // find where an insertion landed.
        cog_ = &test_->host.openCog(QStringLiteral("Sleep(1);\n"));
        // Only frmFind needs the finder; show passes it in with the host.
        finder_ = std::make_unique<CogFinder>(test_->status, test_->prompter);
        test_->host.show();
        // Key clicks go to widgets of this window, so it must be on screen before any test runs.
        QVERIFY(QTest::qWaitForWindowExposed(&test_->host));
    }
    void cleanup()
    {
        // window_ is null if the window already deleted itself, and deleting nullptr does nothing.
        // It goes before test_ so no window outlives the host and context it was built on.
        delete window_.data();
        finder_.reset();
        test_.reset();
    }

    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        // Each row is named after a window, and show checks the built window's objectName against
        // that same name.
        for (const char* name : {"frmFind", "frmFindFiles", "frmAdd", "frmVerbs", "frmSymbol", "frmHex", "frmSelector",
                 "frmOutline", "frmCheck", "frmHistory", "frmOptions"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void escapeClosesTheWindow()
    {
        QFETCH(QString, name);
        show(name);
        // Esc is sent from inside the window, as a user would press it in a field, not to the
        // window itself.
        QWidget* field = firstField();
        QTest::keyClick(field, Qt::Key_Escape);
        // Closing may finish through the event loop, so this retries; a deleted window and a
        // hidden one both pass.
        QTRY_VERIFY(!window_ || !window_->isVisible());
        // Esc must leave the cog exactly as init opened it.
        QCOMPARE(cog_->plainText(), QStringLiteral("Sleep(1);\n"));
    }

    // A push button with the focus is the one Enter presses, not the window's default button.
    void enterPressesTheFocusedButton()
    {
        auto* hex = test_->show<frmHex>();
        window_ = hex;
        // Gives the window a result, so the unmodified cog at the end shows that the keypress went
        // to Close and not to a button that acts on the field.
        hex->txtResult->setText(QStringLiteral("1A"));
        hex->cmdClose->setFocus();
        QTest::keyClick(hex->cmdClose, Qt::Key_Return);
        QTRY_VERIFY(!hex->isVisible());
        QVERIFY(!cog_->Modified());
    }

    void optionsEscapeCancelsEnterKeeps_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("kept");
        // kept is whether the unchecked Highlight box survives; Return and keypad Enter must both
        // behave as OK.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    }
    void optionsEscapeCancelsEnterKeeps()
    {
        QFETCH(int, key);
        QFETCH(bool, kept);
        auto* options = new frmOptions(test_->context, &test_->host);
        window_ = options;
        options->show();
        QVERIFY(QTest::qWaitForWindowExposed(options));
        // Enter from a line edit reaches OK only because OK is the default button.
        QVERIFY(options->cmdOk->isDefault());
        // A fresh store starts with Highlight on, so unchecking it is the one change to keep or
        // drop.
        QVERIFY(options->chkHighlight->isChecked());
        options->chkHighlight->setChecked(false);
        // The key comes from a text field on another tab, so the outcome depends on the window's
        // own key handling, not on the checkbox.
        options->tabOptions->setCurrentIndex(1);
        options->txtMDITitle->setFocus();
        QTest::keyClick(options->txtMDITitle, Qt::Key(key));
        // Both Cancel and OK must delete the window, not merely hide it.
        QTRY_VERIFY(!window_);
        // For Esc, kept is false and Highlight stays true; for Enter, it ends false.
        QCOMPARE(test_->preferences.get(Pref::Highlight), !kept);
    }

    void optionsTabsStepWithCtrlPage()
    {
        auto* options = new frmOptions(test_->context, &test_->host);
        window_ = options;
        options->show();
        options->activateWindow();
        // Ctrl+PageDown is sent to QApplication::focusWidget, which needs this window to be the
        // active one.
        QTRY_COMPARE(QApplication::activeWindow(), options);
        const int tabs = options->tabOptions->count();
        options->tabOptions->setCurrentIndex(0);
        options->radMDI->setFocus();
        QStringList visited;
        // Starting from tab 0, one step per tab lands on 1, 2, 3, 4 and then wraps back to 0, so
        // the last entry in the expected list is tab 0's text.
        for (int step = 0; step < tabs; ++step) {
            // The focus widget is read again each time because focus may move to the page that was
            // just shown.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
            visited.append(options->tabOptions->tabText(options->tabOptions->currentIndex()));
        }
        QCOMPARE(visited, (QStringList{"MDI", "Classic", "Misc", "Editor", "General"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        // From tab 0, Ctrl+PageUp wraps around to the last tab.
        QCOMPARE(options->tabOptions->currentIndex(), tabs - 1);
        // Stepping through the tabs must not close the window.
        QVERIFY(window_);
    }

    void verbListEnterInserts_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("names") << "lstVerbs";
        QTest::newRow("syntax lines") << "lstSyntax";
    }
    void verbListEnterInserts()
    {
        QFETCH(QString, list);
        auto* verbs = test_->show<frmVerbs>();
        window_ = verbs;
        auto* rows = verbs->findChild<QListWidget*>(list);
        QVERIFY(rows);
        const int row = 5;
        rows->setCurrentRow(row);
        rows->setFocus();
        // Puts the caret at the very start, so the inserted line must come before "Sleep(1);".
        cog_->text().select(0, 0);
        QTest::keyClick(rows, Qt::Key_Return);
        // The row's syntax line is followed by " \n"; after that the old text continues.
        QCOMPARE(cog_->plainText(), verbs->GetSyntax(row) + QStringLiteral(" \nSleep(1);\n"));
        // Inserting keeps the Verb list open.
        QVERIFY(window_ && window_->isVisible());
    }

    // Enter in Add Verb's list loads the verb's syntax line and adds nothing; Enter in the line's
    // field adds it to the cog, as Add does.
    void addVerbEnter()
    {
        auto* add = test_->show<frmAdd>();
        window_ = add;
        // The first category and its first verb always exist, which makes a non-empty line
        // possible.
        add->lstCatagory->setCurrentRow(0);
        add->lstVerbs->setCurrentRow(0);
        add->lstVerbs->setFocus();
        QTest::keyClick(add->lstVerbs, Qt::Key_Return);
        const QString line = add->txtAdd->text();
        QVERIFY(!line.isEmpty());
        // At this point Enter has only filled the field.
        QCOMPARE(cog_->plainText(), QStringLiteral("Sleep(1);\n"));

        cog_->text().select(0, 0);
        add->txtAdd->setFocus();
        QTest::keyClick(add->txtAdd, Qt::Key_Return);
        // Unlike the Verb list, the added line gets just "\n", with no extra space.
        QCOMPARE(cog_->plainText(), line + QStringLiteral("\nSleep(1);\n"));
    }

private:
    void show(const QString& name)
    {
        // frmFind is the only window that needs arguments: the host and the finder.
        if (name == QLatin1String("frmFind"))
            window_ = test_->show<frmFind>(test_->host, *finder_);
        else if (name == QLatin1String("frmFindFiles"))
            window_ = test_->show<frmFindFiles>();
        else if (name == QLatin1String("frmAdd"))
            window_ = test_->show<frmAdd>();
        else if (name == QLatin1String("frmVerbs"))
            window_ = test_->show<frmVerbs>();
        else if (name == QLatin1String("frmSymbol"))
            window_ = test_->show<frmSymbol>();
        else if (name == QLatin1String("frmHex"))
            window_ = test_->show<frmHex>();
        else if (name == QLatin1String("frmSelector"))
            window_ = test_->show<frmSelector>();
        else if (name == QLatin1String("frmOutline"))
            window_ = test_->show<frmOutline>();
        else if (name == QLatin1String("frmCheck"))
            window_ = test_->show<frmCheck>();
        else if (name == QLatin1String("frmHistory"))
            window_ = test_->show<frmHistory>();
        else if (name == QLatin1String("frmOptions"))
            window_ = test_->show<frmOptions>();
        QVERIFY(window_);
        // Guards against a data row and the built window drifting apart.
        QCOMPARE(window_->objectName(), name);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }

    // Where Esc comes from: the window's first text field, else its first list, else the window.
    QWidget* firstField() const
    {
        // Visible line edits are tried first, then visible item views; hidden widgets cannot take
        // a key.
        for (auto* field : window_->findChildren<QLineEdit*>()) {
            if (field->isVisible())
                return field;
        }
        for (auto* list : window_->findChildren<QAbstractItemView*>()) {
            if (list->isVisible())
                return list;
        }
        // A window with neither a visible field nor a visible list takes the key itself.
        return window_;
    }

    std::unique_ptr<ToolTest> test_;
    std::unique_ptr<CogFinder> finder_;
    CogDocument* cog_ = nullptr;
    // QPointer clears itself when the window is deleted, which is what the !window_ checks rely
    // on.
    QPointer<QWidget> window_;
};

QTEST_MAIN(TestToolKeys)
#include "tst_toolkeys.moc"
