#include "ListClicks.h"
#include "WindowTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/FindWindow.h"
#include "toolwindows/frmFindFiles.h"
#include "windows/Forms.h"
#include "windows/MainWindow.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

// Searching through the main windows, on real cog windows: Find / Replace as each main window
// opens it (frmFind in the frame, frmClassicFind in the Classic window) on its active cog, Find
// Next and Find Previous on their keys and menu items, and Find in Files opening its matches there.
class TestFindCommands : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test_.reset(); }

    // Each main window opens its own design of the window, owned by it; closed, the window is
    // forgotten and Find opens a new one.
    void findOpensTheMainWindowsFindWindow_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("name");
        QTest::newRow("frame") << "MDI"
                               << "frmFind";
        QTest::newRow("Classic") << "Classic"
                                 << "frmClassicFind";
    }
    void findOpensTheMainWindowsFindWindow()
    {
        QFETCH(QString, style);
        QFETCH(QString, name);
        start(style);
        CogDocument* cog = openCogOf("a Sleep(1);");
        FindWindow* find = showFind();
        QVERIFY(find && find->isVisible());
        QCOMPARE(find->objectName(), name);
        QCOMPARE(find->parentWidget(), main_.data());
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        QTest::keyClick(find->txtFind, Qt::Key_Return);
        QCOMPARE(cog->text().selectionStart(), 2);
        QCOMPARE(main_->focusWidget(), &cog->text());

        QTest::keyClick(find->txtFind, Qt::Key_Escape);
        QTRY_VERIFY(!test_->program.forms().loadedFind());
        cog->text().select(0, 0);
        find = showFind();
        QVERIFY(find && find->isVisible());
        QVERIFY(find->txtFind->text().isEmpty());
        QVERIFY(find->radNext->isChecked() && find->radAll->isChecked());
    }

    // F3 with Find already open brings it forward with the focus in its field and the text there
    // selected, wherever in the window the focus was left.
    void findAgainFocusesTheField_data() { addStyleRows(); }
    void findAgainFocusesTheField()
    {
        QFETCH(QString, style);
        start(style);
        CogDocument* cog = openCogOf("a Sleep(1);");
        QVERIFY(QTest::qWaitForWindowActive(main_));
        FindWindow* find = showFind();
        QVERIFY(QTest::qWaitForWindowActive(find));
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        find->cmdClose->setFocus();
        main_->activateWindow();
        cog->text().setFocus();
        QTRY_COMPARE(QApplication::activeWindow(), main_.data());

        QTest::keyClick(&cog->text(), Qt::Key_F3);

        QCOMPARE(test_->program.forms().loadedFind(), find);
        QTRY_COMPARE(QApplication::activeWindow(), find);
        QTRY_COMPARE(QApplication::focusWidget(), find->txtFind);
        QCOMPARE(find->txtFind->selectedText(), QStringLiteral("sleep"));
        QCOMPARE(cog->plainText(), QStringLiteral("a Sleep(1);"));
    }

    // Find Next and Find Previous repeat the last search (its text and whole word) on the active cog
    // from the selection, on their keys, without opening the window.
    void findNextAndPrevious_data() { addStyleRows(); }
    void findNextAndPrevious()
    {
        QFETCH(QString, style);
        start(style);
        CogDocument* cog = openCogOf("Sleep(1); sleep(2); SLEEPY(3); SLEEP(4);");
        main_->show();
        QVERIFY(QTest::qWaitForWindowActive(main_));
        FindWindow* find = showFind();
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        find->chkWholeWord->setChecked(true);
        find->cmdSearch->click();
        find->cmdClose->click();
        QTRY_VERIFY(!test_->program.forms().loadedFind());
        QVERIFY(QTest::qWaitForWindowActive(main_));
        QCOMPARE(cog->text().selectionStart(), 0);
        CogTextEdit* box = &cog->text();
        box->setFocus();

        const struct {
            bool next;
            int start;
            QString status;
        } steps[] = {
            {true, 10, Texts::found("sleep")},
            {true, 31, Texts::found("sleep")},
            {true, 0, Texts::foundWrappedToTop("sleep")},
            {false, 31, Texts::foundWrappedToEnd("sleep")},
            {false, 10, Texts::found("sleep")},
        };
        for (const auto& step : steps) {
            QTest::keyClick(box, Qt::Key_G,
                step.next ? Qt::ControlModifier : Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier));
            QCOMPARE(cog->text().selectionStart(), step.start);
            QCOMPARE(cog->text().selectionLength(), 5);
            QCOMPARE(test_->history().last(), step.status);
        }
        QVERIFY(!test_->program.forms().loadedFind());
        QCOMPARE(cog->plainText(), QStringLiteral("Sleep(1); sleep(2); SLEEPY(3); SLEEP(4);"));

        // The caret inside a match: Find Next goes to the next one, Find Previous to the one before.
        box->select(12, 0);
        trigger(*main_, QStringLiteral("mnuEditFindNext"));
        QCOMPARE(cog->text().selectionStart(), 31);
        box->select(33, 0);
        trigger(*main_, QStringLiteral("mnuEditFindPrevious"));
        QCOMPARE(cog->text().selectionStart(), 10);
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    void findNextWithoutSearchOpensTheWindow_data() { addStyleRows(); }
    void findNextWithoutSearchOpensTheWindow()
    {
        QFETCH(QString, style);
        start(style);
        CogDocument* cog = openCogOf("Sleep(1);");
        cog->text().select(2, 0);
        trigger(*main_, QStringLiteral("mnuEditFindPrevious"));
        FindWindow* find = test_->program.forms().loadedFind();
        QVERIFY(find && find->isVisible());
        QCOMPARE(cog->text().selectionStart(), 2);
        QCOMPARE(cog->text().selectionLength(), 0);
    }

    // Replace All marks the cog modified where the main window shows it, and the cog's Undo takes
    // it back whole.
    void replaceAllShowsModifiedAndUndoesInOneStep_data() { addStyleRows(); }
    void replaceAllShowsModifiedAndUndoesInOneStep()
    {
        QFETCH(QString, style);
        start(style);
        const QByteArray original = "Sleep(1);\r\nsleep(2);\r\n";
        CogDocument* cog = openCogOf(original);
        FindWindow* find = showFind();
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->radFirstInCog->click();
        find->cmdSearch->click();
        QCOMPARE(cog->plainText(), QStringLiteral("Wait(1);\nWait(2);\n"));
        QVERIFY(cogWindowTitle().contains(Texts::ModifiedMarker));

        trigger(*main_, QStringLiteral("mnuCogPopupUndo"));
        QCOMPARE(cog->encoded().bytes, original);
    }

    void replaceAllKeepsEachLinesBreakOnDisk_data() { addStyleRows(); }
    void replaceAllKeepsEachLinesBreakOnDisk()
    {
        QFETCH(QString, style);
        start(style);
        const QString path = test_->environment.write(QStringLiteral("mixed.cog"), "Sleep\r\nsleep\nSLEEP\rend\r\n");
        CogDocument* cog = openCog(*main_, path);
        QVERIFY(cog);
        FindWindow* find = showFind();
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->radFirstInCog->click();
        find->cmdSearch->click();
        trigger(*main_, QStringLiteral("mnuFileSave"));
        QVERIFY(!cog->Modified());
        QCOMPARE(TestEnvironment::read(path), QByteArray("Wait\r\nWait\nWait\rend\r\n"));
    }

    void frameSearchesItsActiveCogWindow()
    {
        start(QStringLiteral("MDI"));
        CogDocument* first = openCogOf("Sleep(1);");
        FindWindow* find = showFind();
        CogDocument* second = openCogOf("x; sleep(2);");
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        find->radFirstInCog->click();
        find->cmdSearch->click();
        QCOMPARE(second->text().selectionStart(), 3);
        QCOMPARE(first->text().selectionLength(), 0);

        frame()->mdiArea->setActiveSubWindow(frame()->cogWindows().first()->subWindow());
        find->cmdSearch->click();
        QCOMPARE(first->text().selectionStart(), 0);
        QCOMPARE(first->text().selectionLength(), 5);
    }

    void frameWithoutCogWindowReportsError()
    {
        start(QStringLiteral("MDI"));
        openCogOf("Sleep(1);");
        FindWindow* find = showFind();
        frame()->activeCog()->subWindow()->close();
        QCOMPARE(frame()->GetNumChildren(), 0);
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        find->cmdSearch->click();
        QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("searching the cog."));
        QVERIFY(test_->prompter.asked.isEmpty());
        find->cmdClose->click();
        QTRY_VERIFY(!test_->program.forms().loadedFind());
    }

    // Find in Files starts in the folder of the main window's cog, and opens a match in the main
    // window with the match selected, near the top of the view: in a new cog window in the frame,
    // in place of the cog in the Classic window; a match in the cog open there opens no second copy.
    void findInFilesOpensMatchesInTheMainWindow_data() { addStyleRows(); }
    void findInFilesOpensMatchesInTheMainWindow()
    {
        QFETCH(QString, style);
        start(style);
        const bool frameStyle = style == QLatin1String("MDI");
        // A copy of the test cogs, so that opening and the recent list touch nothing of the tree.
        const QString folder = test_->environment.copyOfTestCogs();
        QVERIFY(openCog(*main_, QDir(folder).filePath(QStringLiteral("00_camera.cog"))));
        trigger(*main_, QStringLiteral("mnuToolsFindFiles"));
        QPointer<frmFindFiles> window = test_->program.forms().loaded<frmFindFiles>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->parentWidget(), main_.data());
        QCOMPARE(window->txtFolder->text(), QDir::toNativeSeparators(folder));
        QTest::keyClicks(window->txtSearch, QStringLiteral("SLEEP"));
        QTest::keyClick(window->txtSearch, Qt::Key_Return);
        QTRY_VERIFY(!window->searching());
        QTreeWidget& results = *window->lstResults;
        QVERIFY(results.topLevelItemCount() > 5);

        // A match in another cog: it opens with the match selected, its line at the caret.
        const int before = openCogs();
        int row = 0;
        while (row < results.topLevelItemCount() && results.topLevelItem(row)->text(0) == "00_camera.cog")
            ++row;
        QVERIFY(row < results.topLevelItemCount());
        const QString name = results.topLevelItem(row)->text(0);
        const int line = results.topLevelItem(row)->text(1).toInt();
        ListClicks::doubleClick(results, row);
        CogDocument* cog = main_->activeDocument();
        QCOMPARE(QFileInfo(cog->LocalFile()).fileName(), name);
        QCOMPARE(cog->text().selectedPlainText().toLower(), QStringLiteral("sleep"));
        QCOMPARE(cog->text().caretLine(), line - 1);
        // The match stands near the top of the view, clear of this window (as near as the end of
        // the cog lets it).
        const int shownLines = int(cog->text().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QCOMPARE(
            cog->text().firstVisibleLine(), qMin(qMax(0, line - 3), qMax(0, cog->text().lineCount() - shownLines)));
        QCOMPARE(openCogs(), before + (frameStyle ? 1 : 0));

        // Another match in the cog that is now active: no second copy, the selection moves.
        int sameCog = results.topLevelItemCount() - 1;
        while (results.topLevelItem(sameCog)->text(0) != name)
            --sameCog;
        ListClicks::doubleClick(results, sameCog);
        QCOMPARE(openCogs(), before + (frameStyle ? 1 : 0));
        QCOMPARE(main_->activeDocument(), cog);
        QCOMPARE(cog->text().caretLine(), results.topLevelItem(sameCog)->text(1).toInt() - 1);

        // Enter on a row opens it too, and does not search again.
        QTreeWidgetItem* item = results.topLevelItem(0);
        window->activateWindow();
        results.setFocus();
        results.setCurrentItem(item);
        QTest::keyClick(&results, Qt::Key_Return);
        QCOMPARE(QFileInfo(main_->activeDocument()->LocalFile()).fileName(), item->text(0));
        QCOMPARE(results.currentItem(), item);

        // The cog edited since the search: the user is told, nothing else is selected in its place.
        cog->text().select(0, 0);
        cog->text().replaceSelection(QStringLiteral("x"));
        ListClicks::doubleClick(results, sameCog);
        QCOMPARE(test_->history().last(), Texts::findFilesMoved(cog->LocalFile()));
        // Searched again, the cog is searched in its text as it is now, unsaved: the match is selected.
        const QStringList historyBefore = test_->history();
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        sameCog = results.topLevelItemCount() - 1;
        while (results.topLevelItem(sameCog)->text(0) != name)
            --sameCog;
        ListClicks::doubleClick(results, sameCog);
        QCOMPARE(main_->activeDocument(), cog);
        QCOMPARE(cog->text().selectedPlainText().toLower(), QStringLiteral("sleep"));
        // The search's summary only: nothing said of a moved match.
        QCOMPARE(test_->history(), historyBefore + QStringList{window->lblSummary->text()});

        QTest::keyClick(window->txtSearch, Qt::Key_Escape);
        QTRY_VERIFY(!test_->program.forms().loaded<frmFindFiles>());
    }

private:
    void start(const QString& style)
    {
        test_ = std::make_unique<WindowTest>();
        test_->showErrorsInStatusBar();
        // The Classic window replaces its cog without asking.
        test_->set(Pref::Caution.key, QStringLiteral("0"));
        main_ = test_->start(style);
        QVERIFY(main_);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_));
    }

    mdiMain* frame() const { return qobject_cast<mdiMain*>(main_.data()); }

    // A cog opened from a file, as the user opens one.
    CogDocument* openCogOf(const QByteArray& bytes)
    {
        static int number = 0;
        return openCog(*main_, test_->environment.write(QStringLiteral("cog%1.cog").arg(++number), bytes));
    }

    QString cogWindowTitle() const
    {
        if (mdiMain* window = frame())
            return window->activeCog()->windowTitle();
        return main_->windowTitle();
    }

    int openCogs() const
    {
        if (mdiMain* window = frame())
            return window->GetNumChildren();
        return 1;
    }

    FindWindow* showFind()
    {
        trigger(*main_, QStringLiteral("mnuEditFind"));
        return test_->program.forms().loadedFind();
    }

    std::unique_ptr<WindowTest> test_;
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestFindCommands)
#include "tst_findcommands.moc"
