#include "TestProgram.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/FindWindow.h"
#include "windows/MainWindow.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Find / Replace in both main windows, on real cog windows: frmFind in the frame, frmClassicFind
// in the Classic window.
class TestFindWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test_.reset(); }

    void design_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tabOrder");
        QTest::newRow("frame") << "MDI"
                               << "frmFind"
                               << "Find / Replace"
                               << QStringList{"txtFind", "txtReplace", "cmdSearch", "radFirstInCog", "radNext",
                                      "chkWholeWord", "radFirst", "radAll", "cmdClose"};
        QTest::newRow("Classic") << "Classic"
                                 << "frmClassicFind"
                                 << "Find /  Replace"
                                 << QStringList{"txtFind", "radFirstInCog", "radNext", "chkWholeWord", "txtReplace",
                                        "radAll", "radFirst", "cmdSearch", "cmdClose"};
    }
    void design()
    {
        QFETCH(QString, style);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabOrder);
        start(style);
        openCog("Sleep(1);");
        FindWindow* find = showFind();
        QCOMPARE(find->objectName(), name);
        QCOMPARE(find->windowTitle(), caption);
        QVERIFY(find->isVisible());
        QCOMPARE(find->parentWidget(), main_.data());
        QCOMPARE(find->minimumSize(), find->maximumSize());

        const struct {
            const char* name;
            const char* text;
        } captions[] = {{"lblFind", "Search for:"}, {"lblReplace", "Replace with:"}, {"radFirstInCog", "First"},
            {"radNext", "Next"}, {"chkWholeWord", "Whole word"}, {"radFirst", "First"}, {"radAll", "All"},
            {"cmdSearch", "Search"}, {"cmdClose", "Close"}};
        for (const auto& control : captions) {
            QWidget* widget = find->findChild<QWidget*>(QLatin1String(control.name));
            QVERIFY2(widget, control.name);
            QCOMPARE(widget->property("text").toString(), QLatin1String(control.text));
        }
        QVERIFY(find->findChild<QWidget*>("frameFind"));
        QVERIFY(find->findChild<QWidget*>("frameReplace"));
        QVERIFY(find->radNext->isChecked() && !find->radFirstInCog->isChecked());
        QVERIFY(find->radAll->isChecked() && !find->radFirst->isChecked());
        QVERIFY(find->txtReplace->text().isEmpty());
        QVERIFY(!find->chkWholeWord->isChecked());
        QVERIFY(find->cmdSearch->isDefault());

        QStringList visited{find->txtFind->objectName()};
        for (QWidget* widget = find->txtFind->nextInFocusChain(); widget != find->txtFind;
             widget = widget->nextInFocusChain()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && tabOrder.contains(widget->objectName()))
                visited.append(widget->objectName());
        }
        QCOMPARE(visited, tabOrder);
    }

    void selectionBecomesSearchText_data() { addStyles(); }
    void selectionBecomesSearchText()
    {
        QFETCH(QString, style);
        start(style);
        CogDocument* cog = openCog("SetPulse(0.5);");
        cog->text().select(0, 8);
        FindWindow* find = showFind();
        QCOMPARE(find->txtFind->text(), QStringLiteral("SetPulse"));
        QCOMPARE(find->txtFind->selectedText(), QStringLiteral("SetPulse"));
    }

    void buttonCaptionFollowsReplaceText_data() { addStyles(); }
    void buttonCaptionFollowsReplaceText()
    {
        QFETCH(QString, style);
        start(style);
        openCog("x");
        FindWindow* find = showFind();
        QTest::keyClicks(find->txtReplace, QStringLiteral("W"));
        QCOMPARE(find->cmdSearch->text(), QStringLiteral("Replace"));
        QTest::keyClick(find->txtReplace, Qt::Key_Backspace);
        QCOMPARE(find->cmdSearch->text(), QStringLiteral("Search"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<bool>("firstInCog");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("replaceFirst");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("foundStart");
        QTest::addColumn<int>("foundLength");
        QTest::addColumn<QStringList>("messages");
        const QString cog = QStringLiteral("Sleep(1); sleep(2);");
        const QString found = Texts::found(QStringLiteral("SLEEP"));
        for (const char* style : {"MDI", "Classic"}) {
            auto row = [style](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", style, name) << QString(style);
            };
            row("next from the start") << 0 << 0 << false << "SLEEP"
                                       << "" << false << cog << 0 << 5 << QStringList{found};
            row("next finds the selected match again") << 0 << 5 << false << "SLEEP"
                                                       << "" << false << cog << 0 << 5 << QStringList{found};
            row("next after the first") << 1 << 0 << false << "SLEEP"
                                        << "" << false << cog << 10 << 5 << QStringList{found};
            row("first from the start of the cog") << 12 << 0 << true << "SLEEP"
                                                   << "" << false << cog << 0 << 5 << QStringList{found};
            row("replace first") << 0 << 0 << false << "SLEEP"
                                 << "Wait" << true << "Wait(1); sleep(2);" << 0 << 4 << QStringList{found};
            row("replace all from the first") << 5 << 0 << true << "SLEEP"
                                              << "Wait" << false << "Wait(1); Wait(2);" << 13 << 0
                                              << QStringList{found, Texts::replaced(2, "SLEEP", "Wait")};
            row("replacement holding the search text")
                << 0 << 0 << true << "sleep"
                << "sleepy" << false << "sleepy(1); sleepy(2);" << 17 << 0
                << QStringList{Texts::found("sleep"), Texts::replaced(2, "sleep", "sleepy")};
            row("replace all from the caret keeps earlier ones")
                << 1 << 0 << false << "SLEEP"
                << "Wait" << false << "Sleep(1); Wait(2);" << 14 << 0
                << QStringList{found, "Replaced 1 instances of \"SLEEP\" with \"Wait\"."};
            row("regex characters are plain") << 0 << 0 << false << "(1)"
                                              << "\\1" << false << "Sleep\\1; sleep(2);" << 7 << 0
                                              << QStringList{Texts::found("(1)"), Texts::replaced(1, "(1)", "\\1")};
        }
    }
    void search()
    {
        QFETCH(QString, style);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(bool, firstInCog);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, replaceFirst);
        QFETCH(QString, text);
        QFETCH(int, foundStart);
        QFETCH(int, foundLength);
        QFETCH(QStringList, messages);
        start(style);
        CogDocument* cog = openCog("Sleep(1); sleep(2);");
        FindWindow* find = showFind();
        cog->text().select(selectionStart, selectionLength);
        const int before = int(test_->history().size());

        QTest::keyClicks(find->txtFind, search);
        QTest::keyClicks(find->txtReplace, replacement);
        (firstInCog ? find->radFirstInCog : find->radNext)->click();
        (replaceFirst ? find->radFirst : find->radAll)->click();
        find->cmdSearch->click();

        QCOMPARE(cog->plainText(), text);
        QCOMPARE(cog->text().selectionStart(), foundStart);
        QCOMPARE(cog->text().selectionLength(), foundLength);
        QCOMPARE(test_->history().mid(before), messages);
        QCOMPARE(cog->Modified(), !replacement.isEmpty());
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    // Next goes on at the top of the cog; whole words; "not found" only for a cog without any.
    void wrapAndWholeWord_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("cog");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("replaceFirst");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("foundStart");
        QTest::addColumn<int>("foundLength");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("prompt");
        const QString sleeps = QStringLiteral("Sleep(1); sleep(2);");
        const QString doors = QStringLiteral("door doors door_1 Door");
        for (const char* style : {"MDI", "Classic"}) {
            auto row = [style](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", style, name) << QString(style);
            };
            row("next past the last goes on at the top")
                << sleeps << 12 << false << "sleep"
                << "" << false << sleeps << 0 << 5 << QStringList{Texts::foundWrappedToTop("sleep")} << "";
            row("a match above the caret is no \"not found\"")
                << "x = sleep; y" << 11 << false << "SLEEP"
                << "" << false << "x = sleep; y" << 4 << 5 << QStringList{Texts::foundWrappedToTop("SLEEP")} << "";
            row("whole word passes over names that hold it")
                << "thing_1 = thing2 + Thing;" << 0 << true << "thing"
                << "" << false << "thing_1 = thing2 + Thing;" << 19 << 5 << QStringList{Texts::found("thing")} << "";
            row("whole word, replace first")
                << doors << 1 << true << "door"
                << "gate" << true << "door doors door_1 gate" << 18 << 4 << QStringList{Texts::found("door")} << "";
            row("whole word, replace all")
                << doors << 0 << true << "door"
                << "gate" << false << "gate doors door_1 gate" << 22 << 0
                << QStringList{Texts::found("door"), Texts::replaced(2, "door", "gate")} << "";
            row("replace all after going on at the top replaces every one")
                << sleeps << 12 << false << "sleep"
                << "Wait" << false << "Wait(1); Wait(2);" << 13 << 0
                << QStringList{Texts::foundWrappedToTop("sleep"), Texts::replaced(2, "sleep", "Wait")} << "";
            row("no whole word anywhere")
                << "sleeps asleep" << 3 << true << "sleep"
                << "" << false << "sleeps asleep" << 3 << 0 << QStringList{} << "sleep not found.";
        }
    }
    void wrapAndWholeWord()
    {
        QFETCH(QString, style);
        QFETCH(QString, cog);
        QFETCH(int, selectionStart);
        QFETCH(bool, wholeWord);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, replaceFirst);
        QFETCH(QString, text);
        QFETCH(int, foundStart);
        QFETCH(int, foundLength);
        QFETCH(QStringList, messages);
        QFETCH(QString, prompt);
        start(style);
        CogDocument* document = openCog(cog.toLatin1());
        FindWindow* find = showFind();
        document->text().select(selectionStart, 0);
        const int before = int(test_->history().size());
        QTest::keyClicks(find->txtFind, search);
        QTest::keyClicks(find->txtReplace, replacement);
        find->chkWholeWord->setChecked(wholeWord);
        (replaceFirst ? find->radFirst : find->radAll)->click();
        find->cmdSearch->click();

        QCOMPARE(document->plainText(), text);
        QCOMPARE(document->text().selectionStart(), foundStart);
        QCOMPARE(document->text().selectionLength(), foundLength);
        QCOMPARE(test_->history().mid(before), messages);
        QStringList prompts;
        for (const auto& asked : std::as_const(test_->prompter.asked))
            prompts.append(asked.prompt);
        QCOMPARE(prompts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
        if (!replacement.isEmpty() && !replaceFirst) {
            // Replace All stays one step for Undo.
            main_->findChild<QAction*>(QStringLiteral("mnuCogPopupUndo"))->trigger();
            QCOMPARE(document->plainText(), cog);
        }
    }

    // Find Next and Find Previous repeat the last search (its text and whole word) on the active cog
    // from the selection, on their keys, without opening the window.
    void findNextAndPrevious_data() { addStyles(); }
    void findNextAndPrevious()
    {
        QFETCH(QString, style);
        start(style);
        CogDocument* cog = openCog("Sleep(1); sleep(2); SLEEPY(3); SLEEP(4);");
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
        main_->findChild<QAction*>(QStringLiteral("mnuEditFindNext"))->trigger();
        QCOMPARE(cog->text().selectionStart(), 31);
        box->select(33, 0);
        main_->findChild<QAction*>(QStringLiteral("mnuEditFindPrevious"))->trigger();
        QCOMPARE(cog->text().selectionStart(), 10);
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    void findNextWithoutSearchOpensTheWindow_data() { addStyles(); }
    void findNextWithoutSearchOpensTheWindow()
    {
        QFETCH(QString, style);
        start(style);
        CogDocument* cog = openCog("Sleep(1);");
        cog->text().select(2, 0);
        main_->findChild<QAction*>(QStringLiteral("mnuEditFindPrevious"))->trigger();
        FindWindow* find = test_->program.forms().loadedFind();
        QVERIFY(find && find->isVisible());
        QCOMPARE(cog->text().selectionStart(), 2);
        QCOMPARE(cog->text().selectionLength(), 0);
    }

    void notFound_data() { addStyles(); }
    void notFound()
    {
        QFETCH(QString, style);
        start(style);
        CogDocument* cog = openCog("Sleep(1); sleep(2);");
        FindWindow* find = showFind();
        cog->text().select(3, 2);
        const int before = int(test_->history().size());
        QTest::keyClicks(find->txtFind, QStringLiteral("xyz"));
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->cmdSearch->click();
        QCOMPARE(test_->prompter.asked.size(), 1);
        QCOMPARE(test_->prompter.asked.first().kind, QStringLiteral("ask"));
        QCOMPARE(test_->prompter.asked.first().prompt, QStringLiteral("xyz not found."));
        QCOMPARE(test_->prompter.asked.first().title, QStringLiteral("Mirlet2"));
        QCOMPARE(test_->prompter.asked.first().buttons, Prompter::Buttons::Ok);
        QCOMPARE(cog->text().selectionStart(), 3);
        QCOMPARE(cog->text().selectionLength(), 2);
        QCOMPARE(test_->history().size(), before);
        QVERIFY(!cog->Modified());
    }

    void emptySearchTextDoesNothing()
    {
        start(QStringLiteral("MDI"));
        CogDocument* cog = openCog("Sleep(1);");
        FindWindow* find = showFind();
        const int before = int(test_->history().size());
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->cmdSearch->click();
        QCOMPARE(cog->plainText(), QStringLiteral("Sleep(1);"));
        QCOMPARE(test_->history().size(), before);
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    void replaceAllIsOneUndoableChangeToTheEnd_data() { addStyles(); }
    void replaceAllIsOneUndoableChangeToTheEnd()
    {
        QFETCH(QString, style);
        start(style);
        // 5,000 lines: the occurrences run far beyond position 32,767.
        QByteArray original;
        for (int i = 0; i < 5000; ++i)
            original += "    Sleep(0.1); PlaySoundThing(sound, door, 1.0, -1, -1, 0x80);\r\n";
        CogDocument* cog = openCog(original);
        FindWindow* find = showFind();
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->radFirstInCog->click();
        QSignalSpy changes(cog, &CogDocument::changed);
        find->cmdSearch->click();
        QCOMPARE(changes.count(), 1);

        QString expected = QString::fromLatin1(original).replace(QStringLiteral("Sleep"), QStringLiteral("Wait"));
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(cog->plainText(), expected);
        QCOMPARE(test_->history().last(), Texts::replaced(5000, QStringLiteral("sleep"), QStringLiteral("Wait")));
        const int lastReplacement = int(expected.lastIndexOf(QStringLiteral("Wait")));
        QVERIFY(lastReplacement > 32767);
        QCOMPARE(cog->text().selectionStart(), lastReplacement + 4);
        QCOMPARE(cog->text().selectionLength(), 0);
        QVERIFY(cog->Modified());
        QVERIFY(cogWindowTitle().contains(Texts::ModifiedMarker));

        main_->findChild<QAction*>(QStringLiteral("mnuCogPopupUndo"))->trigger();
        QCOMPARE(cog->encoded().bytes, original);
    }

    void replaceAllKeepsEachLinesBreak_data() { addStyles(); }
    void replaceAllKeepsEachLinesBreak()
    {
        QFETCH(QString, style);
        start(style);
        const QString path = test_->environment.write(QStringLiteral("mixed.cog"), "Sleep\r\nsleep\nSLEEP\rend\r\n");
        CogDocument* cog = openFile(path);
        FindWindow* find = showFind();
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->radFirstInCog->click();
        find->cmdSearch->click();
        main_->findChild<QAction*>(QStringLiteral("mnuFileSave"))->trigger();
        QVERIFY(!cog->Modified());
        QCOMPARE(TestEnvironment::read(path), QByteArray("Wait\r\nWait\nWait\rend\r\n"));
    }

    void frameSearchesItsActiveCogWindow()
    {
        start(QStringLiteral("MDI"));
        CogDocument* first = openCog("Sleep(1);");
        FindWindow* find = showFind();
        CogDocument* second = openCog("x; sleep(2);");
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
        openCog("Sleep(1);");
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

    void keysAndClosing_data() { addStyles(); }
    void keysAndClosing()
    {
        QFETCH(QString, style);
        start(style);
        CogDocument* cog = openCog("a Sleep(1);");
        FindWindow* find = showFind();
        const QString section = find->objectName();
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        QTest::keyClick(find->txtFind, Qt::Key_Return);
        QCOMPARE(cog->text().selectionStart(), 2);
        QCOMPARE(cog->text().selectionLength(), 5);
        QCOMPARE(main_->focusWidget(), &cog->text());

        QTest::keyClick(find->txtFind, Qt::Key_Escape);
        QTRY_VERIFY(!test_->program.forms().loadedFind());
        QVERIFY(test_->settings().get(section, QStringLiteral("Width")).toDouble() > 0);

        // Reopened, it starts afresh.
        cog->text().select(0, 0);
        find = showFind();
        QVERIFY(find->txtFind->text().isEmpty());
        QVERIFY(find->radNext->isChecked() && find->radAll->isChecked());
    }

private:
    void addStyles()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "MDI";
        QTest::newRow("Classic") << "Classic";
    }

    void start(const QString& style)
    {
        test_ = std::make_unique<TestProgram>();
        test_->showErrorsInStatusBar();
        main_ = test_->start(style);
        QVERIFY(main_);
    }

    mdiMain* frame() const { return qobject_cast<mdiMain*>(main_.data()); }

    CogDocument* openFile(const QString& path)
    {
        QString file = path;
        main_->OpenFile(file);
        return main_->activeDocument();
    }

    // A cog opened from a file, as the user opens one.
    CogDocument* openCog(const QByteArray& bytes)
    {
        static int number = 0;
        return openFile(test_->environment.write(QStringLiteral("cog%1.cog").arg(++number), bytes));
    }

    QString cogWindowTitle() const
    {
        if (mdiMain* window = frame())
            return window->activeCog()->windowTitle();
        return main_->windowTitle();
    }

    FindWindow* showFind()
    {
        main_->findChild<QAction*>(QStringLiteral("mnuEditFind"))->trigger();
        return test_->program.forms().loadedFind();
    }

    std::unique_ptr<TestProgram> test_;
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestFindWindow)
#include "tst_findwindow.moc"
