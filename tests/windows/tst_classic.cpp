/*
 * Drives one Classic frmMain window through Qt Test slots, and each case gets a new WindowTest
 * from init that cleanup destroys. Dialogs are scripted in advance: answers, open paths and save
 * paths are queued on test_->prompter before a menu action is triggered. Afterwards the prompter's
 * asked list, the WindowTest history and the status text are compared with the expected prompts
 * and messages. Files are written into test_->environment and read back as raw bytes after saves.
 * The private trigger and open helpers forward to free functions from the test support code.
 */
#include "WindowTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/frmMain.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

// The Classic window: its menus, its one cog, opening, saving, reverting and closing.
class TestClassic : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot, so each case starts with its own settings, prompter, launcher
    // and a freshly started Classic window; a failed cast fails the case here.
    void init()
    {
        test_ = std::make_unique<WindowTest>();
        // Called before start(); the error cases below read failures back through
        // window_->statusText().
        test_->showErrorsInStatusBar();
        window_ = qobject_cast<frmMain*>(test_->start(QStringLiteral("Classic")));
        QVERIFY(window_);
    }
    // window_ is not cleared here, and the next init reassigns it before any case uses it.
    void cleanup() { test_.reset(); }

    // Checks the defaults of a fresh start: caution checked, on-top unchecked and stored as
    // "False", and the recent menu disabled with every slot hidden.
    void firstStart()
    {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Untitled.cog - 1"));
        QVERIFY(window_->cautionChecked());
        QVERIFY(!window_->onTopChecked());
        QCOMPARE(test_->settings().GetMisc(Pref::ClassicTop.key), QStringLiteral("False"));
        QVERIFY(!window_->mnuFileRecent->isEnabled());
        for (QAction* item : window_->mnuFileRecentFile)
            QVERIFY(!item->isVisible());
        // Typing "ab", Return and "c" must mark the cog modified, and the title's trailing number
        // changes from 1 to 2.
        QTest::keyClicks(window_->txtMain, QStringLiteral("ab"));
        QTest::keyClick(window_->txtMain, Qt::Key_Return);
        QTest::keyClicks(window_->txtMain, QStringLiteral("c"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Untitled.cog [modified] - 2"));
    }

    void openThroughDialog()
    {
        const QString path = test_->environment.write(QStringLiteral("door.cog"), "a\r\nb\r\n");
        // The next open dialog returns this queued path.
        test_->prompter.openFiles.enqueue(path);
        trigger("mnuFileOpen");
        // The filter is written as label|pattern pairs joined by "|"; the open dialog offers both
        // cog and text files.
        QCOMPARE(
            test_->prompter.asked.first().filter, QStringLiteral("Cog files (*.cog)|*.cog|Text Files (*.txt)|*.txt"));
        // The history must hold exactly these two entries, so opening logs nothing else.
        QCOMPARE(test_->history(), QStringList({Texts::Opening, Texts::opened(path)}));
        QCOMPARE(window_->windowTitle(), Caption(path) + QStringLiteral(" - 1"));
        // A freshly opened file goes into recent slot 0, and the first recent menu item becomes
        // visible.
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), path);
        QVERIFY(window_->mnuFileRecentFile.at(0)->isVisible());

        // An empty queued path makes the dialog act as cancelled, and only OpenCancelled is
        // logged.
        test_->prompter.openFiles.enqueue(QString());
        trigger("mnuFileOpen");
        QCOMPARE(test_->history().last(), Texts::OpenCancelled);
    }

    // Each row names a sample cog from TestData, and its label gives the byte-level trait that a
    // save has to keep intact.
    void realCogsSurviveEditAndSave_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("crlf") << "clock.cog";
        QTest::newRow("lf, byte 0xa9") << "h0_sd2.cog";
        QTest::newRow("ends in a tab") << "string.cog";
        QTest::newRow("no final break") << "teleport.cog";
    }
    // Typing a character and deleting it leaves the text unchanged but Modified() true, so Save
    // really writes. The file must then match the original byte for byte, which shows that loading
    // and saving keep line breaks and bytes.
    void realCogsSurviveEditAndSave()
    {
        QFETCH(QString, file);
        const QByteArray original = TestData::bytes(QStringLiteral("cogs/") + file);
        const QString path = test_->environment.write(file, original);
        open(path);
        // Puts the caret at character 10 with nothing selected.
        window_->txtMain->select(10, 0);
        QTest::keyClicks(window_->txtMain, QStringLiteral("x"));
        QTest::keyClick(window_->txtMain, Qt::Key_Backspace);
        QVERIFY(window_->document().Modified());
        trigger("mnuFileSave");
        QCOMPARE(test_->history().last(), Texts::updated(path));
        QCOMPARE(TestEnvironment::read(path), original);
        QVERIFY(!window_->document().Modified());
    }

    void unusualBytesSurvive()
    {
        // The explicit length of 8 keeps the leading NUL and the bytes after it; without it the
        // array would end at the first zero byte.
        QByteArray bytes("\0\x80\x81\xfe\xff\r\n\xa0", 8);
        const QString path = test_->environment.write(QStringLiteral("odd.cog"), bytes);
        open(path);
        QTest::keyClicks(window_->txtMain, QStringLiteral("z"));
        QTest::keyClick(window_->txtMain, Qt::Key_Backspace);
        trigger("mnuFileSave");
        QCOMPARE(TestEnvironment::read(path), bytes);
    }

    // The file is deleted before Save, so if it still does not exist afterwards, nothing was
    // written. The expected message, including its double space, must match exactly.
    void saveOfUnchangedCogWritesNothing()
    {
        const QString path = test_->environment.write(QStringLiteral("a.cog"), "same");
        open(path);
        QFile::remove(path);
        trigger("mnuFileSave");
        QCOMPARE(test_->history().last(), QStringLiteral("Cannot save;  cog never changed."));
        QVERIFY(!QFile::exists(path));
    }

    // Saving an untitled cog turns into Save As. The dialog proposes no name and offers only the
    // cog filter. History order is Saving, updated, cogSavedAs, and the cog then keeps its new
    // path as its original.
    void saveOfNewCogAsksForName()
    {
        QTest::keyClicks(window_->txtMain, QStringLiteral("symbols"));
        const QString path = test_->environment.file(QStringLiteral("new.cog"));
        test_->prompter.saveFiles.enqueue(path);
        trigger("mnuFileSave");
        QCOMPARE(test_->prompter.asked.first().proposal, QString());
        QCOMPARE(test_->prompter.asked.first().filter, QStringLiteral("Cog files (*.cog)|*.cog"));
        QCOMPARE(test_->history(), QStringList({Texts::Saving, Texts::updated(path), Texts::cogSavedAs(path)}));
        QCOMPARE(TestEnvironment::read(path), QByteArray("symbols"));
        QCOMPARE(window_->windowTitle(), Caption(path) + QStringLiteral(" - 1"));
        QVERIFY(window_->document().HasOriginal());
    }

    // Columns: caution on or off, queued replies to the overwrite question, expected number of
    // save dialogs, whether the target receives "new", and the expected last history entry.
    // "saved" is a marker that the test replaces with cogSavedAs(target).
    void saveAsOverExistingFile_data()
    {
        QTest::addColumn<bool>("caution");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("last");
        QTest::newRow("caution, yes") << true << QList<int>{int(Prompter::Answer::Yes)} << 1 << true << "saved";
        QTest::newRow("caution, cancel") << true << QList<int>{int(Prompter::Answer::Cancel)} << 1 << false
                                         << "Save cancelled.";
        // No sends the user back to a second save dialog, and Yes there overwrites.
        QTest::newRow("caution, no then yes")
            << true << QList<int>{int(Prompter::Answer::No), int(Prompter::Answer::Yes)} << 2 << true << "saved";
        QTest::newRow("no caution overwrites") << false << QList<int>{} << 1 << true << "saved";
    }
    void saveAsOverExistingFile()
    {
        QFETCH(bool, caution);
        QFETCH(QList<int>, answers);
        QFETCH(int, dialogs);
        QFETCH(bool, written);
        QFETCH(QString, last);
        // Caution starts checked (see firstStart), so one trigger turns it off.
        if (!caution)
            trigger("mnuHelpCaution");
        const QString target = test_->environment.write(QStringLiteral("exists.cog"), "old");
        QTest::keyClicks(window_->txtMain, QStringLiteral("new"));
        // Queues one save path for each save dialog expected in this row.
        for (int i = 0; i < dialogs; ++i)
            test_->prompter.saveFiles.enqueue(target);
        for (int answer : answers)
            test_->prompter.answers.enqueue(Prompter::Answer(answer));
        trigger("mnuFileSaveAs");
        QVERIFY(test_->prompter.unexpected.isEmpty());
        QCOMPARE(test_->prompter.kinds().count(QStringLiteral("save")), dialogs);
        // With two dialogs the asked list runs save dialog, overwrite question, save dialog; the
        // second dialog at index 2 proposes the target chosen before.
        if (dialogs == 2)
            QCOMPARE(test_->prompter.asked.at(2).proposal, target);
        if (caution) {
            // Index 1 is the overwrite question asked right after the first save dialog.
            QCOMPARE(test_->prompter.asked.at(1).prompt, QStringLiteral("Overwrite cog?"));
            QCOMPARE(test_->prompter.asked.at(1).title, QStringLiteral("Cog exists!"));
            QVERIFY(test_->history().contains(Texts::CogExists));
        }
        QCOMPARE(TestEnvironment::read(target), written ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(test_->history().last(), last == QLatin1String("saved") ? Texts::cogSavedAs(target) : last);
    }

    // The Save As target lies inside the existing file keep.cog, so the write must fail. The cog
    // then stays modified and tied to its old path, and the old file keeps its bytes.
    void failedSaveKeepsFileAndChanges()
    {
        const QString path = test_->environment.write(QStringLiteral("keep.cog"), "old text");
        open(path);
        QTest::keyClicks(window_->txtMain, QStringLiteral("x"));
        const QString under = test_->environment.file(QStringLiteral("keep.cog/inside.cog"));
        test_->prompter.saveFiles.enqueue(under);
        trigger("mnuFileSaveAs");
        QCOMPARE(window_->statusText(), Texts::FamilyPrefix + Texts::ErrWritingDisk);
        QVERIFY(window_->document().Modified());
        QCOMPARE(window_->document().LocalFile(), path);
        QCOMPARE(TestEnvironment::read(path), QByteArray("old text"));
        QVERIFY(!test_->history().contains(Texts::cogSavedAs(under)));
    }

    void characterWithoutByteIsNeverWritten()
    {
        const QString path = test_->environment.write(QStringLiteral("euro.cog"), "a\r\nb\r\n");
        open(path);
        window_->txtMain->select(3, 0);
        window_->txtMain->replaceSelection(QStringLiteral("\u2192"));
        // The whole save is refused. The file keeps its old bytes, the same message goes to
        // history and status, and the cog stays modified.
        trigger("mnuFileSave");
        QCOMPARE(TestEnvironment::read(path), QByteArray("a\r\nb\r\n"));
        const QString refused = QStringLiteral(
            "Line 2 holds the character \u2192 (U+2192), which a cog file cannot store; nothing was saved.");
        QCOMPARE(test_->history().last(), refused);
        QCOMPARE(window_->statusText(), refused);
        QVERIFY(window_->document().Modified());
    }

    // Walks revert through each state: untitled (refused even after an edit), opened and unchanged
    // (refused), modified with Cancel, modified with Ok, and a failed reread.
    void revert()
    {
        trigger("mnuFileRevert");
        QCOMPARE(test_->history().last(), QStringLiteral("Cannot revert;  cog never saved."));
        QTest::keyClicks(window_->txtMain, QStringLiteral("x"));
        trigger("mnuFileRevert");
        QCOMPARE(test_->history().last(), QStringLiteral("Cannot revert;  cog never saved."));

        const QString path = test_->environment.write(QStringLiteral("r.cog"), "saved\r\n");
        open(path);
        trigger("mnuFileRevert");
        QCOMPARE(test_->history().last(), QStringLiteral("Cannot revert;  cog never changed."));

        QTest::keyClicks(window_->txtMain, QStringLiteral("edit"));
        test_->prompter.answers.enqueue(Prompter::Answer::Cancel);
        trigger("mnuFileRevert");
        // A modified cog is reverted only after an OkCancel question; Cancel keeps the edited
        // text.
        QCOMPARE(test_->prompter.asked.last().prompt, QStringLiteral("Revert to saved?"));
        QCOMPARE(test_->prompter.asked.last().title, QStringLiteral("Revert?"));
        QCOMPARE(test_->prompter.asked.last().buttons, Prompter::Buttons::OkCancel);
        // "editsaved\n" shows that the caret starts at offset 0 after opening and that the CRLF on
        // disk appears as \n in plainText.
        QCOMPARE(window_->document().plainText(), QStringLiteral("editsaved\n"));

        // Ok reloads the file, clears Modified and logs CogReverted.
        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        trigger("mnuFileRevert");
        QCOMPARE(window_->document().plainText(), QStringLiteral("saved\n"));
        QCOMPARE(test_->history().last(), Texts::CogReverted);
        QVERIFY(!window_->document().Modified());
        QCOMPARE(window_->windowTitle(), Caption(path) + QStringLiteral(" - 2"));

        window_->txtMain->select(0, 0);
        QTest::keyClicks(window_->txtMain, QStringLiteral("again"));
        // Replacing the file with a directory of the same name makes the reread fail. The status
        // shows ErrReverting and the edits stay in place.
        QFile::remove(path);
        QDir().mkpath(path);
        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        trigger("mnuFileRevert");
        QCOMPARE(window_->statusText(), Texts::FamilyPrefix + Texts::ErrReverting);
        QCOMPARE(window_->document().plainText(), QStringLiteral("againsaved\n"));
    }

    // New on an unchanged opened cog clears text, path and original and resets the title; no
    // answer is queued because no question is expected.
    void newCog()
    {
        const QString path = test_->environment.write(QStringLiteral("n.cog"), "text");
        open(path);
        trigger("mnuFileNew");
        QCOMPARE(window_->document().plainText(), QString());
        QCOMPARE(window_->document().LocalFile(), QString());
        QVERIFY(!window_->document().HasOriginal());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Untitled.cog - 1"));
        QCOMPARE(test_->history().last(), Texts::NewCog);
    }

    void newFromPreset()
    {
        // With ClassicNewFile set to Preset but no preset path stored yet, New reports a loading
        // error in the status bar.
        test_->set(Pref::ClassicNewFile.key, QStringLiteral("Preset"));
        trigger("mnuFileNew");
        QCOMPARE(window_->statusText(), Texts::FamilyPrefix + QStringLiteral("loading the preset cog."));
        const QString preset = test_->environment.write(QStringLiteral("preset.cog"), "# preset\n");
        // Once Preset names a real file, New loads its text as an unmodified untitled cog.
        test_->set(Pref::Preset.key, preset);
        trigger("mnuFileNew");
        QCOMPARE(window_->document().plainText(), QStringLiteral("# preset\n"));
        QVERIFY(!window_->document().Modified());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Untitled.cog - 1"));
    }

    // Each row is a command that replaces the current cog; the recent row uses slot 0, which the
    // test seeds.
    void replacingModifiedCogAsksFirst_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("new") << "mnuFileNew";
        QTest::newRow("open") << "mnuFileOpen";
        QTest::newRow("recent") << "mnuFileRecentFile0";
    }
    void replacingModifiedCogAsksFirst()
    {
        QFETCH(QString, command);
        const QString other = test_->environment.write(QStringLiteral("other.cog"), "other");
        test_->set(Pref::recentFile(0).key, other);
        // The recent menu is rebuilt here because slot 0 was written straight into settings.
        window_->UpdateRecent();
        const QString path = test_->environment.write(QStringLiteral("mine.cog"), "mine");
        open(path);
        QTest::keyClicks(window_->txtMain, QStringLiteral("+"));

        // Cancel on "Save cog?" keeps the edited text and logs CogPreserved.
        test_->prompter.answers.enqueue(Prompter::Answer::Cancel);
        trigger(command);
        QCOMPARE(test_->prompter.asked.last().prompt, QStringLiteral("Save cog?"));
        QCOMPARE(test_->prompter.asked.last().title, QStringLiteral("Cog not saved!"));
        QCOMPARE(window_->document().plainText(), QStringLiteral("+mine"));
        QCOMPARE(test_->history().last(), Texts::CogPreserved);

        // Yes saves mine.cog first; the queued open path is meant for the open row.
        test_->prompter.answers.enqueue(Prompter::Answer::Yes);
        test_->prompter.openFiles.enqueue(other);
        trigger(command);
        QCOMPARE(TestEnvironment::read(path), QByteArray("+mine"));
        // Only checks that the text changed, since each command loads different content.
        QVERIFY(window_->document().plainText() != QStringLiteral("+mine"));
    }

    // With caution off, New throws away unsaved edits without any question.
    void cautionOffReplacesWithoutAsking()
    {
        trigger("mnuHelpCaution");
        QTest::keyClicks(window_->txtMain, QStringLiteral("lost"));
        trigger("mnuFileNew");
        QVERIFY(test_->prompter.asked.isEmpty());
        QCOMPARE(window_->document().plainText(), QString());
    }

    // Slot 0 names a file that does not exist, slot 2 an existing path with a space wrapped in
    // double quotes, and slot 1 stays empty and therefore hidden.
    void recentEntries()
    {
        const QString gone = test_->environment.file(QStringLiteral("gone.cog"));
        const QString there = test_->environment.write(QStringLiteral("there one.cog"), "there");
        test_->set(Pref::recentFile(0).key, gone);
        test_->set(Pref::recentFile(2).key, QLatin1Char('"') + there + QLatin1Char('"'));
        window_->UpdateRecent();
        QVERIFY(window_->mnuFileRecent->isEnabled());
        QVERIFY(!window_->mnuFileRecentFile.at(1)->isVisible());
        trigger("mnuFileRecentFile0");
        // Choosing a missing file reports it and leaves its entry in slot 0.
        QCOMPARE(test_->history().last(), QStringLiteral("Cog no longer exists"));
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), gone);
        // The quoted entry opens under its unquoted path, and slot 0 still holds the missing file
        // afterwards.
        trigger("mnuFileRecentFile2");
        QCOMPARE(window_->document().LocalFile(), there);
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), gone);
    }

    // After eleven opens the newest file is in slot 0 and the first is dropped. Slot 9 holds
    // paths[1], and the menu item carries that path in its data.
    void elevenOpensKeepTen()
    {
        QStringList paths;
        for (int i = 0; i < 11; ++i) {
            paths.append(test_->environment.write(QStringLiteral("f%1.cog").arg(i), "x"));
            test_->prompter.openFiles.enqueue(paths.last());
            trigger("mnuFileOpen");
        }
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), paths.at(10));
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(9).key), paths.at(1));
        QCOMPARE(window_->mnuFileRecentFile.at(9)->data().toString(), paths.at(1));
    }

    // saved says whether the cog has a file, answer is the reply to "Save cog?", and closes is the
    // expected result of close().
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("cancel") << true << int(Prompter::Answer::Cancel) << false;
        QTest::newRow("no") << true << int(Prompter::Answer::No) << true;
        QTest::newRow("yes, has a file") << true << int(Prompter::Answer::Yes) << true;
        // Yes on an untitled cog saves it through a save dialog to fresh.cog, but the window does
        // not close.
        QTest::newRow("yes, never saved: stays") << false << int(Prompter::Answer::Yes) << false;
    }
    void closeQuestion()
    {
        QFETCH(bool, saved);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        const QString path = test_->environment.write(QStringLiteral("c.cog"), "c");
        if (saved)
            open(path);
        QTest::keyClicks(window_->txtMain, QStringLiteral("!"));
        test_->prompter.answers.enqueue(Prompter::Answer(answer));
        const QString newPath = test_->environment.file(QStringLiteral("fresh.cog"));
        // Only the untitled case needs a save path, for the dialog that Yes opens.
        if (!saved)
            test_->prompter.saveFiles.enqueue(newPath);
        QPointer<frmMain> guarded(window_);
        QCOMPARE(window_->close(), closes);
        QCOMPARE(test_->prompter.asked.first().prompt, QStringLiteral("Save cog?"));
        // Caution and frmMain's Width are stored during the close attempt, even when the close is
        // refused.
        QVERIFY(test_->settings().GetMisc(Pref::Caution.key) == QLatin1String("1"));
        QVERIFY(!test_->settings().get(QStringLiteral("frmMain"), QStringLiteral("Width")).isEmpty());
        if (answer == int(Prompter::Answer::Yes))
            QCOMPARE(TestEnvironment::read(saved ? path : newPath), saved ? QByteArray("!c") : QByteArray("!"));
        if (!closes) {
            QCOMPARE(test_->history().last(), Texts::CogPreserved);
            if (!saved) {
                // Saved under a new name: the second close ends without a question.
                QVERIFY(window_->close());
                // Two entries: the close question and the save dialog, with no second question.
                QCOMPARE(test_->prompter.asked.size(), 2);
            }
        }
    }

    // The cog's folder is replaced by a regular file of the same name, so saving d.cog when
    // closing fails. close() returns false and the edits are kept.
    void failedSaveAtCloseKeepsWindow()
    {
        const QString path = test_->environment.write(QStringLiteral("gone/d.cog"), "d");
        open(path);
        QTest::keyClicks(window_->txtMain, QStringLiteral("!"));
        QDir(test_->environment.file(QStringLiteral("gone"))).removeRecursively();
        test_->environment.write(QStringLiteral("gone"), "now a file");
        test_->prompter.answers.enqueue(Prompter::Answer::Yes);
        QVERIFY(!window_->close());
        QVERIFY(window_->document().Modified());
    }

    void newInstance()
    {
        // The launcher records each start. The new instance must be this test executable started
        // with no arguments.
        trigger("mnuFileNewInstance");
        QCOMPARE(test_->launcher.starts.size(), 1);
        QCOMPARE(test_->launcher.starts.first().program, QCoreApplication::applicationFilePath());
        QVERIFY(test_->launcher.starts.first().arguments.isEmpty());
        // A failing launcher is reported in the status bar.
        test_->launcher.succeed = false;
        trigger("mnuFileNewInstance");
        QCOMPARE(window_->statusText(), Texts::FamilyPrefix + QStringLiteral("loading a new instance."));
    }

    void droppedFilesStartInstances()
    {
        QTest::keyClicks(window_->txtMain, QStringLiteral("keep"));
        QMimeData data;
        // Two local files, one with a space in its name, are dropped onto the text box viewport.
        data.setUrls(
            {QUrl::fromLocalFile(QStringLiteral("/tmp/a b.cog")), QUrl::fromLocalFile(QStringLiteral("/tmp/c.cog"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_->txtMain->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_->txtMain->viewport(), &drop);
        // Each dropped file starts its own instance with its path as the single argument, space
        // included, and the cog's own text is left alone.
        QCOMPARE(test_->launcher.starts.size(), 2);
        QCOMPARE(test_->launcher.starts.at(0).arguments, QStringList{QStringLiteral("/tmp/a b.cog")});
        QCOMPARE(test_->launcher.starts.at(1).arguments, QStringList{QStringLiteral("/tmp/c.cog")});
        QCOMPARE(window_->document().plainText(), QStringLiteral("keep"));
    }

    void menuShortcutsBeatTheTextBox()
    {
        // Shortcuts are only delivered to an active window, so the test shows it and waits.
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QTest::keyClicks(window_->txtMain, QStringLiteral("SetPulse"));
        window_->txtMain->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        // Ctrl+X on a full selection must leave both the text and the clipboard as they were, so
        // the key does not act as the box's built-in cut.
        QTest::keyClick(window_->txtMain, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(window_->document().plainText(), QStringLiteral("SetPulse"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    }

    void editCommands()
    {
        QTest::keyClicks(window_->txtMain, QStringLiteral("one two"));
        trigger("mnuEditCopyAll");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one two"));
        QCOMPARE(test_->history().last(), QStringLiteral("Entire cog copied to the clipboard."));

        // Selects "one " (start 0, length 4).
        window_->txtMain->select(0, 4);
        trigger("mnuCogPopupCut");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one "));
        QCOMPARE(window_->document().plainText(), QStringLiteral("two"));
        // With nothing selected after the cut, Delete removes one character after the caret: "two"
        // becomes "wo".
        trigger("mnuCogPopupDelete");
        QCOMPARE(window_->document().plainText(), QStringLiteral("wo"));
        // Undo reverts only that delete.
        trigger("mnuCogPopupUndo");
        QCOMPARE(window_->document().plainText(), QStringLiteral("two"));
        trigger("mnuEditSelect");
        QCOMPARE(window_->txtMain->selectedPlainText(), QStringLiteral("two"));
        trigger("mnuEditCopy");
        // The caret goes to offset 3, the end of "two", so Paste appends the copy.
        window_->txtMain->select(3, 0);
        trigger("mnuEditPaste");
        QCOMPARE(window_->document().plainText(), QStringLiteral("twotwo"));
    }

    // OnTop must be in settings before the window starts, so init's environment is torn down and a
    // new one is built.
    void onTopAtStart()
    {
        test_.reset();
        test_ = std::make_unique<WindowTest>();
        test_->set(Pref::OnTop.key, QStringLiteral("1"));
        window_ = qobject_cast<frmMain*>(test_->start(QStringLiteral("Classic")));
        QVERIFY(window_->onTopChecked());
        QVERIFY(window_->windowFlags() & Qt::WindowStaysOnTopHint);
        // The start-up state is mirrored into ClassicTop as "True".
        QCOMPARE(test_->settings().GetMisc(Pref::ClassicTop.key), QStringLiteral("True"));
        trigger("mnuHelpOnTop");
        QVERIFY(!window_->onTopChecked());
        QVERIFY(!(window_->windowFlags() & Qt::WindowStaysOnTopHint));
        // In Qt, changing window flags hides a widget until it is shown again, so this checks that
        // the window is still visible after the toggle.
        QVERIFY(window_->isVisible());
    }

private:
    // A path longer than 20 characters becomes "..." plus its last 17, which is 20 characters in
    // all; for example, a 30-character path loses its first 13. A 20-character path stays whole.
    static QString Caption(const QString& path)
    {
        return path.size() > 20 ? QStringLiteral("...") + path.right(17) : path;
    }

    // The :: qualifier reaches the free function, which this member of the same name would
    // otherwise hide.
    void trigger(const QString& name) { ::trigger(*window_, name); }

    void open(const QString& path) { openCog(*window_, path); }

    std::unique_ptr<WindowTest> test_;
    // Not owned; it points at the window that test_ started.
    frmMain* window_ = nullptr;
};

// Creates the application and runs every private slot in order; the .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestClassic)
#include "tst_classic.moc"
