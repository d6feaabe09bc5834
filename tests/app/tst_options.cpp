/*
 * Tests the frmOptions dialog opened from a started main window: its layout and captions, how
 * stored preferences are shown, what Apply, Ok and Cancel write, the key filters on its text
 * boxes, its file-choosing buttons, the Editor tab, and a settings store that cannot be written.
 * Each test calls start, which builds a fresh TestProgram with errors shown in the status bar and
 * a main window of the chosen view style. The test then calls open, which triggers mnuToolsOptions
 * and takes the loaded dialog from the program's form list. Settings are read back through
 * test_->settings(), file dialogs are answered from the prompter's queues, and cleanup discards
 * the program.
 */
#include "TestProgram.h"

#include "core/Texts.h"
#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmOptions.h"
#include "windows/MainWindow.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

// The Options dialog: its controls, loading and saving every preference, the key filters, the
// file buttons and a store that fails.
class TestOptions : public QObject {
    Q_OBJECT
private slots:
    // There is no init, because each test builds its program through start with the view style it
    // needs.
    void cleanup() { test_.reset(); }

    // Each row gives a control's object name, the index of the tab that must contain it (-1 for
    // the buttons outside the tab widget), its caption and its tooltip. Captions are compared
    // character for character.
    void design_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip");
        const struct {
            const char* name;
            int tab;
            const char* caption;
            const char* toolTip;
        } rows[] = {
            {"lblView", 0,
                "Set the view style here.  Do note;  this will only take effect once you have restarted Mirlet.", ""},
            {"frameView", 0, "View style", ""},
            {"radMDI", 0, "MDI", "Multiple Document Interface"},
            {"radClassic", 0, "Classic", "Single document interface"},
            {"frameShowErrors", 0, "Show errors...", ""},
            {"radNoErrors", 0, "Not at all", ""},
            {"radErrorMessageBox", 0, "In a message box", ""},
            {"radErrorStatusBar", 0, "In the status bar", ""},
            {"frameErrors", 0, "Errors...", ""},
            {"radSoft", 0, "Family-friendly", ""},
            {"radHard", 0, "Profane", ""},
            {"lblMDITitle", 1, "Window title:", ""},
            {"txtMDITitle", 1, "", ""},
            {"lblTrim", 1, "Cutoff point for filenames in titlebar:", ""},
            {"txtTrim", 1, "20", ""},
            {"lblMDICutoff", 1, "Characters", ""},
            {"frameMDIStartup", 1, "On Startup...", ""},
            {"radMDINewCog", 1, "Load new cog", ""},
            {"radMDINothing", 1, "Nothing", ""},
            {"frameMDINew", 1, "New file", ""},
            {"radMDIBlank", 1, "Blank file", ""},
            {"radMDIPreset", 1, "Use Preset", ""},
            {"frameMDIJK", 1, "When launching JK...", ""},
            {"radMDINoSave", 1, "Save no cogs", ""},
            {"radMDISaveCurrent", 1, "Save currenly active cog", ""},
            {"radMDISaveAll", 1, "Save ALL cogs", ""},
            {"chkMulti", 1, "Force single instance? (buggy)", ""},
            {"lblClassicTrim", 2, "Cutoff point for filenames in titlebar:", ""},
            {"txtClassicTrim", 2, "20", ""},
            {"lblClassicCutoff", 2, "Characters", ""},
            {"frameClassicStartup", 2, "On Startup...", ""},
            {"radClassicNewCog", 2, "Load new cog", ""},
            {"radClassicNothing", 2, "Nothing", ""},
            {"frameClassicNew", 2, "New file", ""},
            {"radClassicBlank", 2, "Blank file", ""},
            {"radClassicPreset", 2, "Use Preset", ""},
            {"frameClassicJK", 2, "When launching JK...", ""},
            {"radClassicNoSave", 2, "Dont save the cog", ""},
            {"radClassicSaveCog", 2, "Save the cog", ""},
            {"lblPreset", 3, "Preset cog", ""},
            {"txtPreset", 3, "", ""},
            {"cmdPreset", 3, "Load...", ""},
            {"lblJK", 3, "JK's executable (or JKPatch.  Its all the same to me, really.", ""},
            {"txtJK", 3, "", ""},
            {"cmdJK", 3, "Load...", ""},
            {"lblParsec", 3, "Parsecs executable.  What?  Dont have Parsec?  I find your lack of faith disturbing...",
                ""},
            {"txtParsec", 3, "", ""},
            {"cmdParsec", 3, "Load...", ""},
            {"cmdApply", -1, "Apply", ""},
            {"cmdOk", -1, "Ok", ""},
            {"cmdCancel", -1, "Cancel", ""},
        };
        // Rows are named by the control's object name.
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.name << row.tab << row.caption << row.toolTip;
    }
    void design()
    {
        QFETCH(QString, name);
        QFETCH(int, tab);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        // Every row also rechecks the dialog's title, parent, visibility and the five tab titles.
        start(QStringLiteral("MDI"));
        frmOptions* options = open();
        QCOMPARE(options->windowTitle(), QStringLiteral("Mirlet Prefs"));
        QCOMPARE(options->parentWidget(), main_);
        QVERIFY(options->isVisible());
        const QStringList tabs{"General", "MDI", "Classic", "Misc", "Editor"};
        QCOMPARE(options->tabOptions->count(), tabs.size());
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(options->tabOptions->tabText(i), tabs.at(i));

        QWidget* control = options->findChild<QWidget*>(name);
        QVERIFY(control);
        // Group boxes hold their caption in the title property and other controls in text; for
        // line edits, text is the box content, so txtTrim's designed content is "20".
        const char* captionProperty = control->inherits("QGroupBox") ? "title" : "text";
        QCOMPARE(control->property(captionProperty).toString(), caption);
        QCOMPARE(control->toolTip(), toolTip);
        // A non-negative tab must contain the control, while -1 means the control must lie outside
        // the tab widget entirely.
        if (tab >= 0)
            QVERIFY(options->tabOptions->widget(tab)->isAncestorOf(control));
        else
            QVERIFY(!options->tabOptions->isAncestorOf(control));
    }

    void emptyStoreShowsTheDesignedChoices()
    {
        start(QStringLiteral("Classic"));
        // The stored view style is blanked after start, so the dialog has nothing to load for it.
        test_->settings().write(SettingsStore::MiscSection, Pref::ViewStyle.key, QString());
        frmOptions* options = open();
        // The designed defaults: MDI even though the running view is Classic, status-bar errors,
        // profane wording, nothing on startup, a blank new file, and no saving on launch.
        for (const char* name : {"radMDI", "radErrorStatusBar", "radHard", "radMDINothing", "radMDIBlank",
                 "radMDINoSave", "radClassicNothing", "radClassicBlank", "radClassicNoSave"})
            QVERIFY2(options->findChild<QRadioButton*>(name)->isChecked(), name);
        QVERIFY(!options->chkMulti->isChecked());
        QCOMPARE(options->txtMDITitle->text(), QString());
        QCOMPARE(options->txtTrim->text(), QStringLiteral("20"));
        QCOMPARE(options->txtClassicTrim->text(), QStringLiteral("20"));
        QVERIFY(options->txtPreset->text().isEmpty() && options->txtJK->text().isEmpty()
            && options->txtParsec->text().isEmpty());

        // Apply writes every key, so the defaults become stored values; the empty title box is
        // stored as the default title rather than as empty, and the empty path boxes are stored as
        // empty.
        options->cmdApply->click();
        const QList<QPair<QString, QString>> stored = {{Pref::ViewStyle.key, "MDI"},
            {Pref::ErrorStyle.key, "StatusBar"}, {Pref::ErrorContent.key, "Profane"}, {Pref::MDIStartup.key, "Nothing"},
            {Pref::MDINewFile.key, "Blank"}, {Pref::MDIWindowTitle.key, "Mirlet"}, {Pref::MDIJKSave.key, "None"},
            {Pref::Multi.key, "0"}, {Pref::Trim.key, "20"}, {Pref::ClassicTrim.key, "20"},
            {Pref::ClassicStartup.key, "Nothing"}, {Pref::ClassicNewFile.key, "Blank"},
            {Pref::ClassicJKSave.key, "None"}, {Pref::Parsec.key, ""}, {Pref::JK.key, ""}, {Pref::Preset.key, ""}};
        for (const auto& [key, value] : stored)
            QCOMPARE(test_->settings().GetMisc(key), value);
        // Apply leaves the dialog open.
        QVERIFY(options->isVisible());
    }

    void storedChoiceIsShownAndWrittenBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("written");
        // Each row stores a value, expects the named control to be checked, and expects Apply to
        // write the normalised form. For example, "mdi" checks radMDI and is written "MDI", and
        // "Bar" checks radErrorStatusBar and is written "StatusBar".
        const char* rows[][4] = {
            {"ViewStyle", "Classic", "radClassic", "Classic"},
            {"ViewStyle", "mdi", "radMDI", "MDI"},
            {"ErrorStyle", "MessageBox", "radErrorMessageBox", "MessageBox"},
            {"ErrorStyle", "None", "radNoErrors", "None"},
            {"ErrorStyle", "Bar", "radErrorStatusBar", "StatusBar"},
            {"ErrorContent", "Family", "radSoft", "Family"},
            {"MDIStartup", "NewCog", "radMDINewCog", "NewCog"},
            {"MDINewFile", "Preset", "radMDIPreset", "Preset"},
            {"MDIJKSave", "Current", "radMDISaveCurrent", "Current"},
            {"MDIJKSave", "All", "radMDISaveAll", "All"},
            {"Multi", "1", "chkMulti", "1"},
            {"ClassicStartup", "NewCog", "radClassicNewCog", "NewCog"},
            {"ClassicNewFile", "Preset", "radClassicPreset", "Preset"},
            {"ClassicJKSave", "Save", "radClassicSaveCog", "Save"},
        };
        for (const auto& row : rows)
            QTest::addRow("%s %s", row[0], row[1]) << row[0] << row[1] << row[2] << row[3];
    }
    void storedChoiceIsShownAndWrittenBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, control);
        QFETCH(QString, written);
        start(QStringLiteral("MDI"));
        // The value is set after start but before open, so the dialog loads it when it opens.
        test_->set(key, value);
        frmOptions* options = open();
        QVERIFY(options->findChild<QAbstractButton*>(control)->isChecked());
        options->cmdApply->click();
        QCOMPARE(test_->settings().GetMisc(key), written);
    }

    void multiOnlyForExactlyOne()
    {
        start(QStringLiteral("MDI"));
        test_->set(Pref::Multi.key, QStringLiteral("True"));
        frmOptions* options = open();
        // Multi is shown as checked only for exactly "1"; "True" leaves the box clear.
        QVERIFY(!options->chkMulti->isChecked());
    }

    void storedTextsAreShown()
    {
        start(QStringLiteral("MDI"));
        test_->set(Pref::MDIWindowTitle.key, QStringLiteral("Level cogs"));
        test_->set(Pref::Trim.key, QStringLiteral("35"));
        test_->set(Pref::ClassicTrim.key, QStringLiteral("12"));
        test_->set(Pref::Parsec.key, QStringLiteral("/opt/parsec/Parsec.exe"));
        test_->set(Pref::JK.key, QStringLiteral("/games/jk/JK.EXE"));
        test_->set(Pref::Preset.key, QStringLiteral("/cogs/preset.cog"));
        // Free text values appear in their boxes unchanged.
        frmOptions* options = open();
        QCOMPARE(options->txtMDITitle->text(), QStringLiteral("Level cogs"));
        QCOMPARE(options->txtTrim->text(), QStringLiteral("35"));
        QCOMPARE(options->txtClassicTrim->text(), QStringLiteral("12"));
        QCOMPARE(options->txtParsec->text(), QStringLiteral("/opt/parsec/Parsec.exe"));
        QCOMPARE(options->txtJK->text(), QStringLiteral("/games/jk/JK.EXE"));
        QCOMPARE(options->txtPreset->text(), QStringLiteral("/cogs/preset.cog"));
    }

    void clickedChoiceIsSaved_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const char* rows[][3] = {
            {"radClassic", "ViewStyle", "Classic"},
            {"radErrorMessageBox", "ErrorStyle", "MessageBox"},
            {"radNoErrors", "ErrorStyle", "None"},
            {"radSoft", "ErrorContent", "Family"},
            {"radMDINewCog", "MDIStartup", "NewCog"},
            {"radMDIPreset", "MDINewFile", "Preset"},
            {"radMDISaveCurrent", "MDIJKSave", "Current"},
            {"radMDISaveAll", "MDIJKSave", "All"},
            {"chkMulti", "Multi", "1"},
            {"radClassicNewCog", "ClassicStartup", "NewCog"},
            {"radClassicPreset", "ClassicNewFile", "Preset"},
            {"radClassicSaveCog", "ClassicJKSave", "Save"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << row[0] << row[1] << row[2];
    }
    void clickedChoiceIsSaved()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QString, value);
        start(QStringLiteral("MDI"));
        frmOptions* options = open();
        // Clicking a control away from its default makes the written value differ from what was
        // stored.
        options->findChild<QAbstractButton*>(control)->click();
        // Ok writes the same keys as Apply and then closes the dialog.
        options->cmdOk->click();
        QCOMPARE(test_->settings().GetMisc(key), value);
        // The dialog leaves the form list only once its deferred close has run, hence QTRY.
        QTRY_VERIFY(!test_->program.forms().loaded<frmOptions>());
    }

    void cutoffs_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trim");
        QTest::addColumn<QString>("classicTrim");
        QTest::addColumn<bool>("failed");
        // Values below 10 are raised to 10, so 5 gives 10.
        QTest::newRow("raised to 10") << "txtTrim"
                                      << "5"
                                      << "10"
                                      << "20" << false;
        // Leading zeros are dropped: "0010" is stored as "10".
        QTest::newRow("leading zeros") << "txtClassicTrim"
                                       << "0010"
                                       << "20"
                                       << "10" << false;
        QTest::newRow("kept") << "txtTrim"
                              << "35"
                              << "35"
                              << "20" << false;
        // 32767 is the largest value accepted.
        QTest::newRow("largest 16-bit number") << "txtClassicTrim"
                                               << "32767"
                                               << "20"
                                               << "32767" << false;
        // -5 is raised to 10 like any value under 10.
        QTest::newRow("pasted negative number") << "txtTrim"
                                                << "-5"
                                                << "10"
                                                << "20" << false;
        // 32768 fails at the Trim key, so neither cut-off key is written.
        QTest::newRow("beyond 16 bits stops before Trim") << "txtTrim"
                                                          << "32768"
                                                          << ""
                                                          << "" << true;
        // Empty text also fails at the Trim key.
        QTest::newRow("empty stops before Trim") << "txtTrim"
                                                 << ""
                                                 << ""
                                                 << "" << true;
        // Letters fail at ClassicTrim: Trim, saved earlier, is written as 20, but ClassicTrim is
        // not written.
        QTest::newRow("pasted letters stop before ClassicTrim") << "txtClassicTrim"
                                                                << "12ab"
                                                                << "20"
                                                                << "" << true;
    }
    void cutoffs()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, trim);
        QFETCH(QString, classicTrim);
        QFETCH(bool, failed);
        start(QStringLiteral("MDI"));
        frmOptions* options = open();
        // Non-default values for one key saved before the cut-offs (MDIJKSave) and two saved after
        // them (ClassicStartup, Parsec), so each row shows where saving stopped.
        options->txtParsec->setText(QStringLiteral("/opt/Parsec.exe"));
        options->radMDISaveAll->click();
        options->radClassicNewCog->click();
        // Placed as by the box's own context menu, which the key filter does not see.
        options->findChild<QLineEdit*>(box)->setText(text);
        options->cmdOk->click();

        // Failing rows expect empty strings here because the key was never written at all.
        QCOMPARE(test_->settings().GetMisc(Pref::Trim.key), trim);
        QCOMPARE(test_->settings().GetMisc(Pref::ClassicTrim.key), classicTrim);
        // The keys before the failing step are written, the later ones not.
        QCOMPARE(test_->settings().GetMisc(Pref::MDIJKSave.key), QStringLiteral("All"));
        QCOMPARE(test_->settings().GetMisc(Pref::ClassicStartup.key), failed ? QString() : QStringLiteral("NewCog"));
        QCOMPARE(test_->settings().GetMisc(Pref::Parsec.key), failed ? QString() : QStringLiteral("/opt/Parsec.exe"));
        // ErrorContent, saved before the failure, already chooses the wording.
        QCOMPARE(main_->statusText(),
            failed ? Texts::ProfanePrefix + QStringLiteral("writing to the registry") : Texts::OptionsApplied);
        // A failed Ok keeps the dialog and its choices.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The dialog stays loaded exactly when Ok failed.
        QCOMPARE(test_->program.forms().loaded<frmOptions>() != nullptr, failed);
    }

    void typedCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Cut-off boxes keep digits only: "1a2 b3!" becomes "123".
        QTest::newRow("cut-off takes digits") << "txtTrim"
                                              << "1a2 b3!"
                                              << "123";
        // "-4.5" becomes "45" in the Classic cut-off box.
        QTest::newRow("Classic cut-off takes digits") << "txtClassicTrim"
                                                      << "-4.5"
                                                      << "45";
        // The title box accepts letters, digits, the blank and this punctuation.
        QTest::newRow("title takes its characters") << "txtMDITitle"
                                                    << "My cogs (v1.0): [a]{b}_-=+,'"
                                                    << "My cogs (v1.0): [a]{b}_-=+,'";
        // '!', '"', '@' and ';' are dropped, so "Cogs! \"now\" @home;" becomes "Cogs now home".
        QTest::newRow("title drops others") << "txtMDITitle"
                                            << "Cogs! \"now\" @home;"
                                            << "Cogs now home";
    }
    void typedCharacters()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        start(QStringLiteral("MDI"));
        frmOptions* options = open();
        auto* text = options->findChild<QLineEdit*>(box);
        text->clear();
        // keyClicks sends key events, which the filter sees, unlike the setText used in cutoffs.
        QTest::keyClicks(text, typed);
        QCOMPARE(text->text(), shown);
    }

    void controlKeysAreDroppedButEditingKeysWork()
    {
        start(QStringLiteral("MDI"));
        frmOptions* options = open();
        QApplication::clipboard()->setText(QStringLiteral("99"));
        options->txtTrim->setText(QStringLiteral("20"));
        options->txtTrim->setCursorPosition(2);
        // Ctrl+V is dropped by the filter, so the clipboard's "99" never arrives.
        QTest::keyClick(options->txtTrim, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(options->txtTrim->text(), QStringLiteral("20"));
        // With the cursor at 2, Backspace removes the '0', giving "2".
        QTest::keyClick(options->txtTrim, Qt::Key_Backspace);
        QCOMPARE(options->txtTrim->text(), QStringLiteral("2"));
        QTest::keyClick(options->txtTrim, Qt::Key_Left);
        // Left moves to position 0, and Delete then removes the '2', leaving the box empty.
        QTest::keyClick(options->txtTrim, Qt::Key_Delete);
        QCOMPARE(options->txtTrim->text(), QString());
        options->txtMDITitle->setText(QStringLiteral("t"));
        // A non-ASCII character sent with Key_unknown is dropped by the title filter.
        QTest::sendKeyEvent(
            QTest::Click, options->txtMDITitle, Qt::Key_unknown, QStringLiteral("\u00e9"), Qt::NoModifier);
        QCOMPARE(options->txtMDITitle->text(), QStringLiteral("t"));
        // Boxes without a filter take everything.
        QTest::keyClicks(options->txtJK, QStringLiteral("C:\\Games\\JK!"));
        QCOMPARE(options->txtJK->text(), QStringLiteral("C:\\Games\\JK!"));
    }

    void frameTitleAppliedAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // A typed title is stored as typed and shown as the frame's title.
        QTest::newRow("a title") << "Level cogs"
                                 << "Level cogs";
        // An empty title is stored and shown as the default title.
        QTest::newRow("empty") << ""
                               << "Mirlet";
        // A single blank is kept, so only the empty string is replaced by the default.
        QTest::newRow("a single blank") << " "
                                        << " ";
    }
    void frameTitleAppliedAtOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        start(QStringLiteral("MDI"));
        frmOptions* options = open();
        options->txtMDITitle->clear();
        QTest::keyClicks(options->txtMDITitle, typed);
        options->cmdApply->click();
        QCOMPARE(test_->settings().GetMisc(Pref::MDIWindowTitle.key), stored);
        // In the MDI view, Apply sets the frame's title at once.
        QCOMPARE(main_->windowTitle(), stored);
    }

    void titleWithoutFrameIsStored()
    {
        // In the Classic view, the title is stored but the window keeps its own title.
        start(QStringLiteral("Classic"));
        const QString classicTitle = main_->windowTitle();
        frmOptions* options = open();
        options->txtMDITitle->setText(QStringLiteral("Later"));
        options->cmdApply->click();
        QCOMPARE(test_->settings().GetMisc(Pref::MDIWindowTitle.key), QStringLiteral("Later"));
        QCOMPARE(main_->windowTitle(), classicTitle);
    }

    void emptyPathBoxesKeepStoredPaths()
    {
        start(QStringLiteral("MDI"));
        test_->set(Pref::Parsec.key, QStringLiteral("/old/Parsec.exe"));
        test_->set(Pref::JK.key, QStringLiteral("/old/JK.EXE"));
        frmOptions* options = open();
        // An empty path box leaves the stored path in place instead of clearing it, while
        // non-empty boxes overwrite theirs.
        options->txtParsec->clear();
        options->txtJK->setText(QStringLiteral("/new/JK.EXE"));
        options->txtPreset->setText(QStringLiteral("/new/preset.cog"));
        options->cmdApply->click();
        QCOMPARE(test_->settings().GetMisc(Pref::Parsec.key), QStringLiteral("/old/Parsec.exe"));
        QCOMPARE(test_->settings().GetMisc(Pref::JK.key), QStringLiteral("/new/JK.EXE"));
        QCOMPARE(test_->settings().GetMisc(Pref::Preset.key), QStringLiteral("/new/preset.cog"));
    }

    void loadButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        // Filters are passed as description|pattern pairs, which the prompter records verbatim.
        QTest::newRow("preset") << "cmdPreset"
                                << "txtPreset"
                                << "Find \"preset\" cog"
                                << "Cog files (*.cog)|*.cog|Text Files (*.txt)|*.txt";
        QTest::newRow("JK") << "cmdJK"
                            << "txtJK"
                            << "Find your means to run JK."
                            << "All files (*.*)|*.*";
        QTest::newRow("Parsec") << "cmdParsec"
                                << "txtParsec"
                                << "Find \"Parsec.exe\"."
                                << "Parsec.exe (Parsec.exe)|Parsec.exe";
    }
    void loadButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        start(QStringLiteral("MDI"));
        frmOptions* options = open();
        auto* text = options->findChild<QLineEdit*>(box);
        const QString chosen = test_->environment.write(QStringLiteral("Chosen file"), "x");
        // The prompter answers the open dialog with this queued path, which must land in the
        // button's box.
        test_->prompter.openFiles.enqueue(chosen);
        options->findChild<QPushButton*>(button)->click();
        // asked.last() is the open dialog the button just raised.
        QCOMPARE(test_->prompter.asked.last().kind, QStringLiteral("open"));
        QCOMPARE(test_->prompter.asked.last().title, title);
        QCOMPARE(test_->prompter.asked.last().filter, filter);
        QCOMPARE(text->text(), chosen);

        // An empty answer, as from a cancelled dialog, leaves the box unchanged.
        test_->prompter.openFiles.enqueue(QString());
        options->findChild<QPushButton*>(button)->click();
        QCOMPARE(text->text(), chosen);
        // Nothing is saved until Apply or Ok.
        QCOMPARE(test_->settings().GetMisc(Pref::Parsec.key) + test_->settings().GetMisc(Pref::JK.key)
                + test_->settings().GetMisc(Pref::Preset.key),
            QString());
    }

    void cancelSavesNothingAndReopeningReloads()
    {
        start(QStringLiteral("Classic"));
        frmOptions* options = open();
        QVERIFY(options->radClassic->isChecked());
        options->radMDI->click();
        options->txtJK->setText(QStringLiteral("/games/JK.EXE"));
        // Cancel writes no preference.
        options->cmdCancel->click();
        QTRY_VERIFY(!test_->program.forms().loaded<frmOptions>());
        QCOMPARE(test_->settings().GetMisc(Pref::ViewStyle.key), QStringLiteral("Classic"));
        QCOMPARE(test_->settings().GetMisc(Pref::JK.key), QString());
        // Cancel still stores the dialog's size, as a positive Width in the frmOptions section.
        QVERIFY(test_->settings().get(QStringLiteral("frmOptions"), QStringLiteral("Width")).toDouble() > 0);

        // Reopening reloads from the store, so the choices made before Cancel are gone.
        options = open();
        QVERIFY(options->radClassic->isChecked());
        QVERIFY(options->txtJK->text().isEmpty());
    }

    void storeThatFails()
    {
        start(QStringLiteral("MDI"));
        // The frame's title before the store fails, used later to show that a failed Ok changed
        // nothing.
        const QString title = main_->windowTitle();
        // A folder in place of the settings file: nothing can be read or written.
        QVERIFY(QFile::remove(test_->environment.settingsFile()));
        QVERIFY(QDir().mkpath(test_->environment.settingsFile()));
        frmOptions* options = open();
        // Loading stopped at its first read: the designed choices stay, the title box included.
        QCOMPARE(options->txtMDITitle->text(), QStringLiteral("Mirlet"));
        QVERIFY(options->radMDI->isChecked());

        options->radClassic->click();
        options->txtMDITitle->setText(QStringLiteral("New title"));
        // Ok fails at its first write: the same dialog object stays loaded with its choices, the
        // frame title is unchanged, and the status bar ends with the write error.
        options->cmdOk->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(test_->program.forms().loaded<frmOptions>(), options);
        QVERIFY(options->radClassic->isChecked());
        QCOMPARE(main_->windowTitle(), title);
        const QString failure = main_->statusText();
        QVERIFY(failure.endsWith(Texts::ErrWritingRegistry));
        // A failing Apply leaves the same message.
        options->cmdApply->click();
        QCOMPARE(main_->statusText(), failure);

        // Once the store works again, the same choices are saved, which Apply and Ok say in place
        // of the failure.
        QVERIFY(QDir().rmdir(test_->environment.settingsFile()));
        options->cmdApply->click();
        QCOMPARE(main_->statusText(), Texts::OptionsApplied);
        QCOMPARE(test_->history().last(), Texts::OptionsApplied);
        // The failure text is put back by hand, so Ok's own success message can be seen replacing
        // it.
        main_->setStatusText(failure);
        options->cmdOk->click();
        QCOMPARE(main_->statusText(), Texts::OptionsApplied);
        QCOMPARE(test_->settings().GetMisc(Pref::ViewStyle.key), QStringLiteral("Classic"));
        QCOMPARE(main_->windowTitle(), QStringLiteral("New title"));
    }

    void editorTab()
    {
        start(QStringLiteral("MDI"));
        // Line numbers are turned off before the cog is made, so the new cog starts without them;
        // the other editor options show their defaults.
        test_->set(Pref::LineNumbers.key, QStringLiteral("0"));
        auto* frame = qobject_cast<mdiMain*>(main_.data());
        frame->mnuFileNew_Click();
        CogTextEdit* box = frame->activeCog()->txtMain;
        QVERIFY(!box->lineNumbersShown());
        frmOptions* options = open();
        QVERIFY(options->chkHighlight->isChecked());
        QVERIFY(!options->chkLineNumbers->isChecked());
        QVERIFY(options->chkCallTips->isChecked());
        QVERIFY(options->chkCompletion->isChecked());
        // The Editor tab is index 4.
        QVERIFY(options->tabOptions->widget(4)->isAncestorOf(options->chkCompletion));
        QVERIFY(options->chkLiveCheck->isChecked());
        QVERIFY(options->tabOptions->widget(4)->isAncestorOf(options->chkLiveCheck));
        QVERIFY(options->tabOptions->widget(4)->isAncestorOf(options->cboCheckGame));
        // The last session is off until chosen, so the first start stays as it is.
        QVERIFY(!options->chkReopenSession->isChecked());
        QVERIFY(options->tabOptions->widget(4)->isAncestorOf(options->chkReopenSession));
        // No stored game: detected from each cog.
        QCOMPARE(options->cboCheckGame->currentText(), Texts::CheckGameDetect);

        options->chkLineNumbers->setChecked(true);
        options->chkHighlight->setChecked(false);
        options->chkLiveCheck->setChecked(false);
        options->cmdApply->click();
        QCOMPARE(test_->settings().GetMisc(Pref::LiveCheck.key), QStringLiteral("0"));
        QCOMPARE(test_->settings().GetMisc(Pref::LineNumbers.key), QStringLiteral("1"));
        QCOMPARE(test_->settings().GetMisc(Pref::Highlight.key), QStringLiteral("0"));
        QCOMPARE(test_->settings().GetMisc(Pref::CallTips.key), QStringLiteral("1"));
        QCOMPARE(test_->settings().GetMisc(Pref::Completion.key), QStringLiteral("1"));
        // With no stored game, Apply writes "Detect".
        QCOMPARE(test_->settings().GetMisc(Pref::CheckGame.key), QStringLiteral("Detect"));
        QCOMPARE(test_->settings().GetMisc(Pref::ReopenSession.key), QStringLiteral("0"));
        options->chkReopenSession->setChecked(true);
        // The entry is chosen by its shown text, and Apply stores the key behind it.
        options->cboCheckGame->setCurrentIndex(options->cboCheckGame->findText(Texts::CheckGameMotS));
        options->cmdApply->click();
        QCOMPARE(test_->settings().GetMisc(Pref::CheckGame.key), QStringLiteral("MotS"));
        QCOMPARE(test_->settings().GetMisc(Pref::ReopenSession.key), QStringLiteral("1"));
        // Applied to the open cog at once.
        QVERIFY(box->lineNumbersShown());
        QVERIFY(!CogAssist::of(*box)->highlighting());
        // With live checking off, an edit leaves no check pending.
        box->replaceSelection(QStringLiteral("x"));
        QVERIFY(!frame->activeCog()->document().checkPending());
    }

private:
    void start(const QString& style)
    {
        // Replaces any earlier program, so each call starts fresh with errors in the status bar.
        test_ = std::make_unique<TestProgram>();
        test_->showErrorsInStatusBar();
        // main_ is a QPointer, so it becomes null if the window is deleted.
        main_ = test_->start(style);
        QVERIFY(main_);
    }

    // Triggers the Options menu action on the main window and returns the dialog from the
    // program's form list, or null if none is loaded.
    frmOptions* open()
    {
        ::trigger(*main_, QStringLiteral("mnuToolsOptions"));
        return test_->program.forms().loaded<frmOptions>();
    }

    std::unique_ptr<TestProgram> test_;
    // The window started by start, which open triggers and whose title and status text the tests
    // read.
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
