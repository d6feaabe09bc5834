/*
 * Qt Test cases that drive the Find / Replace window through its own widgets, typing and clicking
 * as a user would, and then check the target cog's text, selection, Modified flag and encoded
 * bytes. Every test gets a new ToolTest, whose fake main window is called host, and a CogFinder
 * built by init; cleanup drops both. showFind builds either design over host with that one finder.
 * Outcomes are read from host.history for messages, prompter.asked for dialogs, host.statusText
 * for errors and settings for the saved placement. Data-driven rows cover both designs and many
 * search and replace cases.
 */
#include "ToolTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogFinder.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/FindWindow.h"
#include "toolwindows/frmClassicFind.h"
#include "toolwindows/frmFind.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Find / Replace on the target cog of a main window that stands in for the frame or the Classic
// window: frmFind is the frame's design of the window, frmClassicFind the Classic window's.
class TestFindWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test function starts from a new ToolTest, so cogs opened, prompts asked and history
        // written by one test do not reach the next.
        test_ = std::make_unique<ToolTest>();
        // With ErrorStyle set to StatusBar, withoutATargetReportsError expects its error in
        // host.statusText with no prompt asked.
        test_->set(Pref::ErrorStyle.key, QStringLiteral("StatusBar"));
        // The finder gets the test's status and prompter, and showFind hands this same finder to
        // whichever window a test builds.
        finder_ = std::make_unique<CogFinder>(test_->status, test_->prompter);
    }
    void cleanup()
    {
        // Both are released here, so the next init builds everything again from nothing.
        test_.reset();
        finder_.reset();
    }

    void design_data()
    {
        // Each row gives the window's object name, its exact caption and the controls in the order
        // Tab must visit them.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tabOrder");
        QTest::newRow("frame") << "frmFind"
                               << "Find / Replace"
                               << QStringList{"txtFind", "txtReplace", "cmdSearch", "radFirstInCog", "radNext",
                                      "chkWholeWord", "radFirst", "radAll", "cmdClose"};
        // The Classic caption has two spaces after the slash, and QCOMPARE checks it character for
        // character.
        QTest::newRow("Classic") << "frmClassicFind"
                                 << "Find /  Replace"
                                 << QStringList{"txtFind", "radFirstInCog", "radNext", "chkWholeWord", "txtReplace",
                                        "radAll", "radFirst", "cmdSearch", "cmdClose"};
    }
    void design()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabOrder);
        // A cog is opened first so the window has a target when it is shown.
        test_->host.openCog(QStringLiteral("Sleep(1);"));
        FindWindow* find = showFind(name);
        QCOMPARE(find->objectName(), name);
        QCOMPARE(find->windowTitle(), caption);
        QVERIFY(find->isVisible());
        QCOMPARE(find->parentWidget(), &test_->host);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(find->minimumSize(), find->maximumSize());

        // Expected captions are read through the generic text property, so labels, radio buttons,
        // the check box and push buttons are checked by one loop.
        const struct {
            const char* name;
            const char* text;
        } captions[] = {{"lblFind", "Search for:"}, {"lblReplace", "Replace with:"}, {"radFirstInCog", "First"},
            {"radNext", "Next"}, {"chkWholeWord", "Whole word"}, {"radFirst", "First"}, {"radAll", "All"},
            {"cmdSearch", "Search"}, {"cmdClose", "Close"}};
        for (const auto& control : captions) {
            QWidget* widget = find->findChild<QWidget*>(QLatin1String(control.name));
            // QVERIFY2 names the missing control and stops the test before the null widget is
            // used.
            QVERIFY2(widget, control.name);
            QCOMPARE(widget->property("text").toString(), QLatin1String(control.text));
        }
        QVERIFY(find->findChild<QWidget*>("frameFind"));
        QVERIFY(find->findChild<QWidget*>("frameReplace"));
        // Defaults: search from the caret, replace all matches, an empty replacement, whole word
        // off, and Search as the default button.
        QVERIFY(find->radNext->isChecked() && !find->radFirstInCog->isChecked());
        QVERIFY(find->radAll->isChecked() && !find->radFirst->isChecked());
        QVERIFY(find->txtReplace->text().isEmpty());
        QVERIFY(!find->chkWholeWord->isChecked());
        QVERIFY(find->cmdSearch->isDefault());

        // The walk goes once round the focus chain from txtFind back to itself. It keeps only
        // widgets that take Tab focus and appear in the expected list, so other widgets in the
        // chain do not count, while the order must match exactly.
        QStringList visited{find->txtFind->objectName()};
        for (QWidget* widget = find->txtFind->nextInFocusChain(); widget != find->txtFind;
             widget = widget->nextInFocusChain()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && tabOrder.contains(widget->objectName()))
                visited.append(widget->objectName());
        }
        QCOMPARE(visited, tabOrder);
    }

    void selectionBecomesSearchText()
    {
        CogDocument& cog = test_->host.openCog(QStringLiteral("SetPulse(0.5);"));
        // Characters 0 to 8 of "SetPulse(0.5);" are "SetPulse", which must become the search text,
        // selected so that typing replaces it.
        cog.text().select(0, 8);
        FindWindow* find = showFind();
        QCOMPARE(find->txtFind->text(), QStringLiteral("SetPulse"));
        QCOMPARE(find->txtFind->selectedText(), QStringLiteral("SetPulse"));
    }

    // A Find window that lies over the match it selects moves off it.
    void leavesTheMatchInView_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("frame") << "frmFind";
        QTest::newRow("Classic") << "frmClassicFind";
    }
    void leavesTheMatchInView()
    {
        QFETCH(QString, name);
        QString text;
        for (int line = 0; line < 40; ++line)
            text += line == 4 ? QStringLiteral("    Zebra(1);\n") : QStringLiteral("    Sleep(1);\n");
        CogDocument& cog = test_->host.openCog(text);
        test_->host.setGeometry(0, 0, 700, 500);
        test_->host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&test_->host));
        FindWindow* find = showFind(name);
        QVERIFY(QTest::qWaitForWindowExposed(find));
        CogTextEdit& box = cog.text();
        find->move(box.mapToGlobal(QPoint(0, 0)));
        box.select(int(text.indexOf(QStringLiteral("Zebra"))), 5);
        // Confirms that the window really lies over the match before the search, so the check
        // after it means something.
        QVERIFY(find->frameGeometry().intersects(box.selectionOnScreen()));
        // An empty selection at 0 puts the caret at the start of the cog before searching.
        box.select(0, 0);

        // Lowercase "zebra" still selects "Zebra": the search ignores case.
        QTest::keyClicks(find->txtFind, QStringLiteral("zebra"));
        find->cmdSearch->click();
        QCOMPARE(box.selectedPlainText(), QStringLiteral("Zebra"));
        const QRect match = box.selectionOnScreen();
        QVERIFY(!match.isEmpty());
        QVERIFY(!find->frameGeometry().intersects(match));
    }

    void buttonCaptionFollowsReplaceText()
    {
        test_->host.openCog(QStringLiteral("x"));
        FindWindow* find = showFind();
        // One typed character turns Search into Replace, and deleting it turns the caption back
        // again.
        QTest::keyClicks(find->txtReplace, QStringLiteral("W"));
        QCOMPARE(find->cmdSearch->text(), QStringLiteral("Replace"));
        QTest::keyClick(find->txtReplace, Qt::Key_Backspace);
        QCOMPARE(find->cmdSearch->text(), QStringLiteral("Search"));
    }

    void search_data()
    {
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
        // The cog used by search() is the same literal; "sleep" starts at 10, after "Sleep(1); ".
        const QString cog = QStringLiteral("Sleep(1); sleep(2);");
        const QString found = Texts::found(QStringLiteral("SLEEP"));
        QTest::newRow("next from the start") << 0 << 0 << false << "SLEEP"
                                             << "" << false << cog << 0 << 5 << QStringList{found};
        // A selection that already covers a match is found again, not skipped.
        QTest::newRow("next finds the selected match again") << 0 << 5 << false << "SLEEP"
                                                             << "" << false << cog << 0 << 5 << QStringList{found};
        // With the caret at 1, Next passes the match at 0 and finds the one at 10.
        QTest::newRow("next after the first") << 1 << 0 << false << "SLEEP"
                                              << "" << false << cog << 10 << 5 << QStringList{found};
        // First starts at the top of the cog whatever the caret, here 12.
        QTest::newRow("first from the start of the cog") << 12 << 0 << true << "SLEEP"
                                                         << "" << false << cog << 0 << 5 << QStringList{found};
        // Replace First leaves the new text selected: Wait at 0, length 4.
        QTest::newRow("replace first") << 0 << 0 << false << "SLEEP"
                                       << "Wait" << true << "Wait(1); sleep(2);" << 0 << 4 << QStringList{found};
        // After Replace All the caret sits at the end of the last replacement: "Wait(1); " is 9
        // characters, plus 4 gives 13.
        QTest::newRow("replace all from the first") << 5 << 0 << true << "SLEEP"
                                                    << "Wait" << false << "Wait(1); Wait(2);" << 13 << 0
                                                    << QStringList{found, Texts::replaced(2, "SLEEP", "Wait")};
        // Text inserted by a replacement is not searched again, so exactly two matches become
        // sleepy, and the caret ends at 11 + 6 = 17.
        QTest::newRow("replacement holding the search text")
            << 0 << 0 << true << "sleep"
            << "sleepy" << false << "sleepy(1); sleepy(2);" << 17 << 0
            << QStringList{Texts::found("sleep"), Texts::replaced(2, "sleep", "sleepy")};
        // Replace All with Next only replaces from the caret on: the Sleep at 0 stays, and the
        // caret lands at 10 + 4 = 14. The message is spelled out in full here.
        QTest::newRow("replace all from the caret keeps earlier ones")
            << 1 << 0 << false << "SLEEP"
            << "Wait" << false << "Sleep(1); Wait(2);" << 14 << 0
            << QStringList{found, "Replaced 1 instances of \"SLEEP\" with \"Wait\"."};
        // Parentheses and a backslash are matched and inserted as literal text: "(1)" at 5 becomes
        // a backslash and 1, so the caret ends at 5 + 2 = 7.
        QTest::newRow("regex characters are plain")
            << 0 << 0 << false << "(1)"
            << "\\1" << false << "Sleep\\1; sleep(2);" << 7 << 0
            << QStringList{Texts::found("(1)"), Texts::replaced(1, "(1)", "\\1")};
    }
    void search()
    {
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
        CogDocument& cog = test_->host.openCog(QStringLiteral("Sleep(1); sleep(2);"));
        FindWindow* find = showFind();
        // The selection is set after the window opens, so the window's own setup does not alter
        // it.
        cog.text().select(selectionStart, selectionLength);
        // Only messages written after this point are compared.
        const qsizetype before = test_->host.history.size();

        QTest::keyClicks(find->txtFind, search);
        QTest::keyClicks(find->txtReplace, replacement);
        (firstInCog ? find->radFirstInCog : find->radNext)->click();
        (replaceFirst ? find->radFirst : find->radAll)->click();
        find->cmdSearch->click();

        QCOMPARE(cog.plainText(), text);
        QCOMPARE(cog.text().selectionStart(), foundStart);
        QCOMPARE(cog.text().selectionLength(), foundLength);
        QCOMPARE(test_->host.history.mid(before), messages);
        // Every row that gives a replacement does replace something, so Modified follows whether a
        // replacement was typed.
        QCOMPARE(cog.Modified(), !replacement.isEmpty());
        // No row ends in a dialog; each outcome is reported through history.
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    // Next goes on at the top of the cog; whole words; "not found" only for a cog without any.
    void wrapAndWholeWord_data()
    {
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
        // The caret at 12 is inside the last "sleep", which starts at 10, so no match lies after
        // it and the search goes on from the top to 0.
        QTest::newRow("next past the last goes on at the top")
            << sleeps << 12 << false << "sleep"
            << "" << false << sleeps << 0 << 5 << QStringList{Texts::foundWrappedToTop("sleep")} << "";
        // The only "sleep" is at 4, before the caret at 11; it is found by going on at the top
        // rather than reported as missing.
        QTest::newRow("a match above the caret is no \"not found\"")
            << "x = sleep; y" << 11 << false << "SLEEP"
            << "" << false << "x = sleep; y" << 4 << 5 << QStringList{Texts::foundWrappedToTop("SLEEP")} << "";
        // Underscores and digits count as part of a word, so thing_1 and thing2 are passed over,
        // and Thing at 19 is found regardless of case.
        QTest::newRow("whole word passes over names that hold it")
            << "thing_1 = thing2 + Thing;" << 0 << true << "thing"
            << "" << false << "thing_1 = thing2 + Thing;" << 19 << 5 << QStringList{Texts::found("thing")} << "";
        // From caret 1, doors and door_1 are passed over and Door at 18 becomes gate, which stays
        // selected.
        QTest::newRow("whole word, replace first")
            << doors << 1 << true << "door"
            << "gate" << true << "door doors door_1 gate" << 18 << 4 << QStringList{Texts::found("door")} << "";
        // Both whole-word matches, at 0 and 18, are replaced, and the caret ends at 18 + 4 = 22.
        QTest::newRow("whole word, replace all")
            << doors << 0 << true << "door"
            << "gate" << false << "gate doors door_1 gate" << 22 << 0
            << QStringList{Texts::found("door"), Texts::replaced(2, "door", "gate")} << "";
        // Starting past the last match, Replace All still replaces both, and the first message
        // reports going on at the top.
        QTest::newRow("replace all after going on at the top replaces every one")
            << sleeps << 12 << false << "sleep"
            << "Wait" << false << "Wait(1); Wait(2);" << 13 << 0
            << QStringList{Texts::foundWrappedToTop("sleep"), Texts::replaced(2, "sleep", "Wait")} << "";
        // Neither word is a whole-word "sleep", so a prompt appears, nothing is written to history
        // and the caret stays at 3.
        QTest::newRow("no whole word anywhere")
            << "sleeps asleep" << 3 << true << "sleep"
            << "" << false << "sleeps asleep" << 3 << 0 << QStringList{} << "sleep not found.";
    }
    void wrapAndWholeWord()
    {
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
        CogDocument& document = test_->host.openCog(cog);
        FindWindow* find = showFind();
        // The selection is always empty here, so only the caret position varies between rows.
        document.text().select(selectionStart, 0);
        const qsizetype before = test_->host.history.size();
        QTest::keyClicks(find->txtFind, search);
        QTest::keyClicks(find->txtReplace, replacement);
        // setChecked rather than a click; the start radio is left at its default, Next.
        find->chkWholeWord->setChecked(wholeWord);
        (replaceFirst ? find->radFirst : find->radAll)->click();
        find->cmdSearch->click();

        QCOMPARE(document.plainText(), text);
        QCOMPARE(document.text().selectionStart(), foundStart);
        QCOMPARE(document.text().selectionLength(), foundLength);
        QCOMPARE(test_->host.history.mid(before), messages);
        QStringList prompts;
        // Only each prompt's text is compared; other fields are checked in notFound.
        for (const auto& asked : std::as_const(test_->prompter.asked))
            prompts.append(asked.prompt);
        QCOMPARE(prompts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
        // Only Replace All rows with a replacement are undone, and a single undo must bring back
        // the row's starting text exactly.
        if (!replacement.isEmpty() && !replaceFirst) {
            // Replace All stays one step for Undo.
            document.text().undo();
            QCOMPARE(document.plainText(), cog);
        }
    }

    void notFound()
    {
        CogDocument& cog = test_->host.openCog(QStringLiteral("Sleep(1); sleep(2);"));
        FindWindow* find = showFind();
        cog.text().select(3, 2);
        const qsizetype before = test_->host.history.size();
        // "xyz" does not occur, so even with a replacement typed nothing changes.
        QTest::keyClicks(find->txtFind, QStringLiteral("xyz"));
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->cmdSearch->click();
        // Exactly one Ok-only question appears, with the text "xyz not found." and the title
        // Mirlet2.
        QCOMPARE(test_->prompter.asked.size(), 1);
        QCOMPARE(test_->prompter.asked.first().kind, QStringLiteral("ask"));
        QCOMPARE(test_->prompter.asked.first().prompt, QStringLiteral("xyz not found."));
        QCOMPARE(test_->prompter.asked.first().title, QStringLiteral("Mirlet2"));
        QCOMPARE(test_->prompter.asked.first().buttons, Prompter::Buttons::Ok);
        // The earlier selection from 3, length 2, survives the failed search.
        QCOMPARE(cog.text().selectionStart(), 3);
        QCOMPARE(cog.text().selectionLength(), 2);
        QCOMPARE(test_->host.history.size(), before);
        QVERIFY(!cog.Modified());
    }

    void emptySearchTextDoesNothing()
    {
        CogDocument& cog = test_->host.openCog(QStringLiteral("Sleep(1);"));
        FindWindow* find = showFind();
        const qsizetype before = test_->host.history.size();
        // The search text stays empty while a replacement is typed; clicking then leaves text,
        // history and prompts untouched.
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->cmdSearch->click();
        QCOMPARE(cog.plainText(), QStringLiteral("Sleep(1);"));
        QCOMPARE(test_->host.history.size(), before);
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    void replaceAllIsOneUndoableChangeToTheEnd()
    {
        // 5,000 lines: the occurrences run far beyond position 32,767.
        QByteArray original;
        for (int i = 0; i < 5000; ++i)
            original += "    Sleep(0.1); PlaySoundThing(sound, door, 1.0, -1, -1, 0x80);\r\n";
        CogDocument& cog = test_->host.openFile(test_->environment.write(QStringLiteral("long.cog"), original));
        FindWindow* find = showFind();
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        // First makes Replace All start at the top, so all 5,000 matches are replaced.
        find->radFirstInCog->click();
        // A single changed signal shows the whole Replace All reaches the document as one change.
        QSignalSpy changes(&cog, &CogDocument::changed);
        find->cmdSearch->click();
        QCOMPARE(changes.count(), 1);

        // The expected text swaps Sleep for Wait and turns CRLF into LF, the line break plainText
        // uses.
        QString expected = QString::fromLatin1(original).replace(QStringLiteral("Sleep"), QStringLiteral("Wait"));
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(cog.plainText(), expected);
        QCOMPARE(test_->host.history.last(), Texts::replaced(5000, QStringLiteral("sleep"), QStringLiteral("Wait")));
        const int lastReplacement = int(expected.lastIndexOf(QStringLiteral("Wait")));
        // Guarding the position keeps the caret check meaningful past 32,767.
        QVERIFY(lastReplacement > 32767);
        // The caret ends just after the last Wait, with no selection.
        QCOMPARE(cog.text().selectionStart(), lastReplacement + 4);
        QCOMPARE(cog.text().selectionLength(), 0);
        QVERIFY(cog.Modified());

        cog.text().undo();
        // After one undo, the encoded bytes, CRLF endings included, equal the file as written.
        QCOMPARE(cog.encoded().bytes, original);
    }

    void replaceAllKeepsEachLinesBreak()
    {
        CogDocument& cog = test_->host.openFile(
            test_->environment.write(QStringLiteral("mixed.cog"), "Sleep\r\nsleep\nSLEEP\rend\r\n"));
        FindWindow* find = showFind();
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        QTest::keyClicks(find->txtReplace, QStringLiteral("Wait"));
        find->radFirstInCog->click();
        find->cmdSearch->click();
        // All three cases are replaced, and each line keeps the break it had.
        QCOMPARE(cog.encoded().bytes, QByteArray("Wait\r\nWait\nWait\rend\r\n"));
    }

    // The window asks for the target at every search: it follows the frame's active cog window.
    void searchesTheTargetOfTheMoment()
    {
        CogDocument& first = test_->host.openCog(QStringLiteral("Sleep(1);"));
        FindWindow* find = showFind();
        // Opening a second cog after the window is shown makes it the target the next search uses.
        CogDocument& second = test_->host.openCog(QStringLiteral("x; sleep(2);"));
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        find->radFirstInCog->click();
        find->cmdSearch->click();
        // "sleep" starts at 3 in "x; sleep(2);", and the first cog's selection stays empty.
        QCOMPARE(second.text().selectionStart(), 3);
        QCOMPARE(first.text().selectionLength(), 0);

        // With the target switched back and First still chosen, the same window now searches the
        // first cog.
        test_->host.setTargetCog(&first);
        find->cmdSearch->click();
        QCOMPARE(first.text().selectionStart(), 0);
        QCOMPARE(first.text().selectionLength(), 5);
    }

    void withoutATargetReportsError()
    {
        test_->host.openCog(QStringLiteral("Sleep(1);"));
        // QPointer becomes null once the window is destroyed, which the end of the test waits for.
        QPointer<FindWindow> find = showFind();
        test_->host.setTargetCog(nullptr);
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        find->cmdSearch->click();
        // With no target, the error goes to the status bar with the family prefix, and no prompt
        // is shown.
        QCOMPARE(test_->host.statusText, Texts::FamilyPrefix + QStringLiteral("searching the cog."));
        QVERIFY(test_->prompter.asked.isEmpty());
        find->cmdClose->click();
        // QTRY_VERIFY keeps processing events until the window has been destroyed, or fails on
        // timeout.
        QTRY_VERIFY(!find);
    }

    // Enter searches and gives the cog the focus; Esc closes the window, which keeps its placement.
    void keysAndClosing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("frame") << "frmFind";
        QTest::newRow("Classic") << "frmClassicFind";
    }
    void keysAndClosing()
    {
        QFETCH(QString, name);
        CogDocument& cog = test_->host.openCog(QStringLiteral("a Sleep(1);"));
        QPointer<FindWindow> find = showFind(name);
        QTest::keyClicks(find->txtFind, QStringLiteral("sleep"));
        // Return in the search box runs the search: Sleep is found at 2 in "a Sleep(1);".
        QTest::keyClick(find->txtFind, Qt::Key_Return);
        QCOMPARE(cog.text().selectionStart(), 2);
        QCOMPARE(cog.text().selectionLength(), 5);
        QCOMPARE(test_->host.focusWidget(), &cog.text());

        QTest::keyClick(find->txtFind, Qt::Key_Escape);
        QTRY_VERIFY(!find);
        // Closing wrote a positive Width under the window's own name in settings.
        QVERIFY(test_->settings.get(name, QStringLiteral("Width")).toDouble() > 0);

        // Made again, it starts afresh.
        cog.text().select(0, 0);
        // Earlier typed text is gone, and Next and All are checked again.
        find = showFind(name);
        QVERIFY(find->txtFind->text().isEmpty());
        QVERIFY(find->radNext->isChecked() && find->radAll->isChecked());
    }

private:
    // The window of that design, searching the fake main window's target cog.
    FindWindow* showFind(const QString& name = QStringLiteral("frmFind"))
    {
        // Any name other than frmClassicFind gives the frame's design.
        if (name == QLatin1String("frmClassicFind"))
            return test_->show<frmClassicFind>(test_->host, *finder_);
        return test_->show<frmFind>(test_->host, *finder_);
    }

    // Owns the fake main window, its history, prompter and settings for one test.
    std::unique_ptr<ToolTest> test_;
    // One finder per test, shared by every window that test builds.
    std::unique_ptr<CogFinder> finder_;
};

// Builds the application object and runs every private slot, each between init and cleanup; the
// moc include is needed because the Q_OBJECT class sits in this file.
QTEST_MAIN(TestFindWindow)
#include "tst_findwindow.moc"
