/*
 * Tests the MDI frame by driving it as a user would: menu actions are fired by object name through
 * trigger, and the frame's questions are answered from the prompter's queues (answers, openFiles,
 * saveFiles, inputs, colours, fonts), which must be filled before the action that asks. Each slot
 * runs on a fresh WindowTest and frame made in init and torn down in cleanup, so settings, files
 * and windows never carry over between slots. Results are read back from the message history, the
 * status bar, the stored settings, the prompter's asked list and the frame's cog windows. Closed
 * windows are deleted later, so slots that count windows after a close first flush deferred
 * deletes.
 */
#include "WindowTest.h"

#include "core/CogFile.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmHistory.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

#include <sys/stat.h>

// The MDI frame: its menus, its cog windows, opening, saving and closing them.
class TestFrame : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot: a new environment and a new frame, so counts such as
    // cogWindows().size() start from zero.
    void init()
    {
        test_ = std::make_unique<WindowTest>();
        // Error messages then land in the status bar instead of a dialog, which is why failing
        // opens are checked through statusText with Texts::FamilyPrefix in front.
        test_->showErrorsInStatusBar();
        frame_ = test_->startFrame();
        QVERIFY(frame_);
    }
    // frame_ is not cleared here; the next init assigns it before any slot reads it.
    void cleanup() { test_.reset(); }

    // What the menu table says needs a cog can be chosen while a cog window is open, and only then.
    void commandsNeedACog()
    {
        // Holds every top-level action the table marks as needing a cog, so one pass can check
        // them all against the expected state.
        QList<QAction*> needing;
        for (const MenuTable::Item<mdiMain>& item : MenuTable::items<mdiMain>()) {
            const MenuTable::Place& place = item.place;
            // Popup items are left out because they live in context menus, not in the frame's menu
            // bar.
            if (place.needs != MenuTable::Needs::Cog || MenuTable::isPopup(place.in))
                continue;
            const QString name = QLatin1String(place.name);
            // A submenu is enabled or disabled through its menuAction, so that is what gets
            // checked; if menu() finds nothing, the name is looked up as a plain action instead.
            QMenu* opened = place.kind == MenuTable::Kind::Menu ? menu(place.name) : nullptr;
            needing.append(opened ? opened->menuAction() : action(name));
        }
        // The Hex tool is the control case: it needs no cog and stays enabled in both states. The
        // child count ties each expectation to the number of open cog windows.
        auto enabled = [&](bool expected) {
            for (const QAction* item : std::as_const(needing))
                QVERIFY2(item->isEnabled() == expected, qPrintable(item->objectName() + item->text()));
            QVERIFY(action(QStringLiteral("mnuToolsHex"))->isEnabled());
            QCOMPARE(frame_->GetNumChildren(), expected ? 1 : 0);
        };
        enabled(false);
        trigger("mnuFileNew");
        enabled(true);
        // Closing the only cog window has to disable the same items again, not just leave them as
        // they were.
        QVERIFY(frame_->activeCog()->subWindow()->close());
        enabled(false);
    }

    void untitledCogs()
    {
        trigger("mnuFileNew");
        frmCog* first = frame_->activeCog();
        trigger("mnuFileNew");
        frmCog* second = frame_->activeCog();
        QVERIFY(first != second);
        QCOMPARE(first->windowTitle(), QStringLiteral("Untitled(0).cog - 1"));
        QCOMPARE(second->windowTitle(), QStringLiteral("Untitled(1).cog - 1"));
        QCOMPARE(first->document().LocalFile(), QStringLiteral("Untitled(1).cog"));
        QCOMPARE(test_->history().last(), Texts::NewCog);
        // A single typed character is enough to put the [modified] marker into that window's
        // title.
        QTest::keyClicks(second->txtMain, QStringLiteral("x"));
        QCOMPARE(second->windowTitle(), QStringLiteral("Untitled(1).cog [modified] - 1"));
    }

    void newFromPreset()
    {
        // With Preset chosen but no preset path stored, New only reports that the location is
        // unknown. A window still opens, as the count of 1 shows.
        test_->set(Pref::MDINewFile.key, QStringLiteral("Preset"));
        trigger("mnuFileNew");
        QCOMPARE(test_->history().last(), QStringLiteral("Preset cog's location unknown, set in options."));
        QCOMPARE(frame_->cogWindows().size(), 1);

        // A preset path that does not exist reports a loading error but still adds a window, which
        // brings the count to 2.
        test_->set(Pref::Preset.key, test_->environment.file(QStringLiteral("missing.cog")));
        trigger("mnuFileNew");
        QCOMPARE(frame_->statusText(), Texts::FamilyPrefix + QStringLiteral("loading the preset."));
        QCOMPARE(frame_->cogWindows().size(), 2);

        // A readable preset is loaded with its CRLF breaks shown as \n. The new cog is neither
        // modified nor HasOriginal, and its title carries no marker.
        test_->set(Pref::Preset.key, test_->environment.write(QStringLiteral("preset.cog"), "symbols\r\nend\r\n"));
        trigger("mnuFileNew");
        frmCog* cog = frame_->activeCog();
        QCOMPARE(cog->document().plainText(), QStringLiteral("symbols\nend\n"));
        QVERIFY(!cog->document().Modified());
        QVERIFY(!cog->document().HasOriginal());
        QVERIFY(!cog->windowTitle().contains(Texts::ModifiedMarker));
    }

    void openAddsRecentOpenDirectDoesNot()
    {
        const QString path = test_->environment.write(QStringLiteral("door.cog"), "door");
        // The Open dialog's answer comes from this queue; the history then holds Opening followed
        // by the loaded message.
        test_->prompter.openFiles.enqueue(path);
        trigger("mnuFileOpen");
        QCOMPARE(test_->history(), QStringList({Texts::Opening, Texts::loaded(path)}));
        QCOMPARE(frame_->activeCog()->document().LocalFile(), path);
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), path);

        const QString other = test_->environment.write(QStringLiteral("other one.cog"), "other");
        // The path contains a space, so it is typed in quotes; the cog that opens has the bare
        // path, so the quotes are stripped.
        test_->prompter.inputs.enqueue(Texts::Quote + other + Texts::Quote);
        trigger("mnuFileOpenDirect");
        QCOMPARE(test_->prompter.asked.last().prompt, QStringLiteral("Input cog's full path"));
        QCOMPARE(test_->prompter.asked.last().title, QStringLiteral("Open Direct"));
        QCOMPARE(test_->prompter.asked.last().proposal, QString());
        QCOMPARE(frame_->cogWindows().size(), 2);
        QCOMPARE(frame_->activeCog()->document().LocalFile(), other);
        // Open Direct leaves the recent list alone: slot 0 is still the file opened through the
        // dialog.
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), path);

        // An empty answer to the Open Direct prompt opens nothing, and the count stays at 2.
        test_->prompter.inputs.enqueue(QString());
        trigger("mnuFileOpenDirect");
        QCOMPARE(frame_->cogWindows().size(), 2);
    }

    // The notRegular column says whether the history must also hold the not-a-regular-file
    // message. "under a file" puts a regular file where a folder should be, so opening it fails
    // without the target being a non-regular file.
    void openFailureMakesNoWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("notRegular");
        QTest::newRow("missing") << "missing.cog" << false;
        QTest::newRow("folder") << "folder.cog" << true;
        QTest::newRow("under a file") << "plain.cog/x.cog" << false;
        // A FIFO with no writer used to stall the frame for ever; a device streams without end.
        QTest::newRow("FIFO") << "fifo.cog" << true;
        QTest::newRow("endless device") << "/dev/zero" << true;
    }
    void openFailureMakesNoWindow()
    {
        QFETCH(QString, name);
        QFETCH(bool, notRegular);
        // Every fixture is made in every row, so each row's path exists in the form it expects.
        // mkfifo must succeed, or the FIFO row would test a missing file instead.
        QDir().mkpath(test_->environment.file(QStringLiteral("folder.cog")));
        test_->environment.write(QStringLiteral("plain.cog"), "x");
        QVERIFY(
            ::mkfifo(QFile::encodeName(test_->environment.file(QStringLiteral("fifo.cog"))).constData(), 0600) == 0);
        // An absolute name such as /dev/zero is used as it is; any other name is placed inside the
        // test environment.
        const QString path = name.startsWith(QLatin1Char('/')) ? name : test_->environment.file(name);
        test_->prompter.openFiles.enqueue(path);
        trigger("mnuFileOpen");
        QCOMPARE(frame_->cogWindows().size(), 0);
        QCOMPARE(frame_->statusText(), Texts::FamilyPrefix + Texts::errLoading(path));
        QCOMPARE(test_->history().contains(Texts::notRegularFile(path)), notRegular);
        // A failed open still puts its path at the top of the recent list.
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), path);
    }

    // A cog is kilobytes: a huge file is opened only when the user says so.
    void hugeFileIsAskedAbout()
    {
        const QString path = test_->environment.file(QStringLiteral("huge.cog"));
        QFile huge(path);
        // The file is sized one byte above CogFile::AskAboveBytes, the smallest size that must
        // trigger the question.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(CogFile::AskAboveBytes + 1));
        huge.close();
        // Cancel answers the size question. Exactly one question is asked, no window opens, and
        // the status bar reports the open as cancelled.
        test_->prompter.answers.enqueue(Prompter::Answer::Cancel);
        openCog(*frame_, path);
        QCOMPARE(test_->prompter.asked.size(), 1);
        QCOMPARE(test_->prompter.asked.first().prompt, Texts::largeFilePrompt(path, 64));
        QCOMPARE(frame_->cogWindows().size(), 0);
        QCOMPARE(frame_->statusText(), Texts::OpenCancelled);
    }

    void saveWritesEvenUnchanged()
    {
        const QByteArray bytes = TestData::bytes(QStringLiteral("cogs/h0_sd5.cog"));
        const QString path = test_->environment.write(QStringLiteral("lf.cog"), bytes);
        open(path);
        // With the file deleted after loading, the only way it can exist again is if Save writes
        // the unmodified cog.
        QFile::remove(path);
        trigger("mnuFileSave");
        QCOMPARE(TestEnvironment::read(path), bytes);
        QCOMPARE(test_->history().last(), Texts::updated(path));
    }

    // A cog of tens of megabytes is loaded in parts and written on a thread of its own; both come
    // out byte for byte.
    void largeCogOpensAndSavesWhole()
    {
        QByteArray bytes;
        // The lines are appended until the data reaches 20 MiB. Each line ends with the lone byte
        // 0xE9, which is not valid UTF-8, and then CRLF, so the round trip has to keep both raw
        // bytes and line breaks to compare equal.
        for (int i = 0; bytes.size() < 20 * 1024 * 1024; ++i)
            bytes += "    Sleep(" + QByteArray::number(i) + ");\xe9\r\n";
        const QString path = test_->environment.write(QStringLiteral("large.cog"), bytes);
        open(path);
        QFile::remove(path);
        trigger("mnuFileSave");
        QCOMPARE(TestEnvironment::read(path), bytes);
        QCOMPARE(test_->history().last(), Texts::updated(path));
    }

    void saveAsProposesItsFile()
    {
        const QString path = test_->environment.write(QStringLiteral("a.cog"), "a");
        open(path);
        const QString copy = test_->environment.file(QStringLiteral("b.cog"));
        test_->prompter.saveFiles.enqueue(copy);
        trigger("mnuFileSaveAs");
        // Save As proposes the cog's own path. The resulting title is "..." plus the last 17
        // characters of the new path plus " - 1".
        QCOMPARE(test_->prompter.asked.last().proposal, path);
        QCOMPARE(TestEnvironment::read(copy), QByteArray("a"));
        QCOMPARE(frame_->activeCog()->document().LocalFile(), copy);
        QCOMPARE(frame_->activeCog()->windowTitle(), QStringLiteral("...") + copy.right(17) + QStringLiteral(" - 1"));

        trigger("mnuFileNew");
        // An untitled cog's Save goes through the save dialog with an empty proposal; an empty
        // answer cancels and logs SaveCancelled.
        test_->prompter.saveFiles.enqueue(QString());
        trigger("mnuFileSave");
        QCOMPARE(test_->prompter.asked.last().proposal, QString());
        QCOMPARE(test_->history().last(), Texts::SaveCancelled);
    }

    void revertOfCogWindow()
    {
        const QString path = test_->environment.write(QStringLiteral("r.cog"), "saved");
        open(path);
        QTest::keyClicks(frame_->activeCog()->txtMain, QStringLiteral("edit "));
        // Ok confirms the revert. The text goes back to what is on disk, and both the modified
        // flag and the title marker are cleared.
        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        trigger("mnuFileRevert");
        QCOMPARE(frame_->activeCog()->document().plainText(), QStringLiteral("saved"));
        QVERIFY(!frame_->activeCog()->document().Modified());
        QVERIFY(!frame_->activeCog()->windowTitle().contains(Texts::ModifiedMarker));
    }

    // answer is kept as an int and cast back with Prompter::Answer(answer). "updated" and "saved
    // as" are not literal texts but markers that pick a message built from a path.
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel") << true << int(Prompter::Answer::Cancel) << "" << false << "Cog preserved.";
        QTest::newRow("no") << true << int(Prompter::Answer::No) << "" << true << "Cog not saved!";
        QTest::newRow("yes with file") << true << int(Prompter::Answer::Yes) << "" << true << "updated";
        QTest::newRow("yes, save as done") << false << int(Prompter::Answer::Yes) << "new.cog" << true << "saved as";
        QTest::newRow("yes, save as cancelled")
            << false << int(Prompter::Answer::Yes) << "" << false << "Cog Preserved.";
    }
    void closeQuestion()
    {
        QFETCH(bool, hasFile);
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        QFETCH(QString, message);
        const QString path = test_->environment.write(QStringLiteral("c.cog"), "c");
        if (hasFile)
            open(path);
        else
            trigger("mnuFileNew");
        // One typed character makes the cog modified, so closing it must ask first.
        QTest::keyClicks(frame_->activeCog()->txtMain, QStringLiteral("!"));
        test_->prompter.answers.enqueue(Prompter::Answer(answer));
        const QString target = saveAs.isEmpty() ? QString() : test_->environment.file(saveAs);
        // Only the untitled cog reaches Save As, so a save path is queued only for that case; an
        // empty target cancels it.
        if (!hasFile)
            test_->prompter.saveFiles.enqueue(target);
        // close() returns false when the answer keeps the window, so this compares straight
        // against the row's closes column.
        QCOMPARE(frame_->activeCog()->subWindow()->close(), closes);
        QCOMPARE(test_->prompter.asked.first().prompt, QStringLiteral("Save changes?"));
        QCOMPARE(test_->prompter.asked.first().title, QStringLiteral("Cog not saved!"));
        // Closed sub-windows are deleted later. Flushing deferred deletes stops a closed window
        // from still being counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame_->cogWindows().size(), closes ? 0 : 1);
        if (message == QLatin1String("updated"))
            QCOMPARE(test_->history().last(), Texts::updated(path));
        else if (message == QLatin1String("saved as"))
            QCOMPARE(test_->history().last(), Texts::cogSavedAs(target));
        else
            QCOMPARE(test_->history().last(), message);
    }

    void cautionOffClosesWithoutAsking()
    {
        // Triggered once, this turns caution off, so the modified cog below closes with no
        // question asked.
        trigger("mnuHelpCaution");
        trigger("mnuFileNew");
        QTest::keyClicks(frame_->activeCog()->txtMain, QStringLiteral("lost"));
        QVERIFY(frame_->activeCog()->subWindow()->close());
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    void closingFrameAsksEveryCogAndCancelStops()
    {
        trigger("mnuFileNew");
        QTest::keyClicks(frame_->activeCog()->txtMain, QStringLiteral("one"));
        trigger("mnuFileNew");
        QTest::keyClicks(frame_->activeCog()->txtMain, QStringLiteral("two"));
        // The two answers are used in the order the cogs are asked: No closes one cog unsaved,
        // then Cancel stops the whole close. One cog is left and the frame stays shown.
        test_->prompter.answers.enqueue(Prompter::Answer::No);
        test_->prompter.answers.enqueue(Prompter::Answer::Cancel);
        QVERIFY(!frame_->close());
        QCOMPARE(test_->prompter.asked.size(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame_->cogWindows().size(), 1);
        QVERIFY(frame_->isVisible());

        // The second close asks only about the remaining cog. Once it succeeds, the frame's Width
        // and a Caution value of "1" have been stored.
        test_->prompter.answers.enqueue(Prompter::Answer::No);
        QPointer<mdiMain> guarded(frame_);
        QVERIFY(frame_->close());
        QVERIFY(!test_->settings().get(QStringLiteral("mdiMain"), QStringLiteral("Width")).isEmpty());
        QCOMPARE(test_->settings().GetMisc(Pref::Caution.key), QStringLiteral("1"));
    }

    void closeAllWithoutCaution()
    {
        trigger("mnuHelpCaution");
        for (int i = 0; i < 5; ++i) {
            trigger("mnuFileNew");
            QTest::keyClicks(frame_->activeCog()->txtMain, QStringLiteral("x"));
        }
        // With caution off, Close All removes all five modified windows with no question; deferred
        // deletes are flushed before counting.
        trigger("mnuMDIPopupCloseAll");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame_->cogWindows().size(), 0);
        QCOMPARE(frame_->GetNumChildren(), 0);
    }

    void backgroundPopup_data()
    {
        QTest::addColumn<int>("windows");
        QTest::addColumn<QStringList>("visible");
        // The expected order matches the popup: with no window only New shows, with one window a
        // Close is added, and the arrange items and Close All show only from two windows up.
        const QStringList all = {"mnuMDIPopupNew", "mnuMDIPopupSpacer0", "mnuMDIPopupCascade", "mnuMDIPopupTileH",
            "mnuMDIPopupTileV", "mnuMDIPopupArrange", "mnuMDIPopupSpacer1", "mnuMDIPopupClose", "mnuMDIPopupCloseAll"};
        QTest::newRow("none") << 0 << QStringList{"mnuMDIPopupNew"};
        QTest::newRow("one") << 1 << QStringList{"mnuMDIPopupNew", "mnuMDIPopupSpacer0", "mnuMDIPopupClose"};
        QTest::newRow("two") << 2 << all;
    }
    void backgroundPopup()
    {
        QFETCH(int, windows);
        QFETCH(QStringList, visible);
        for (int i = 0; i < windows; ++i)
            trigger("mnuFileNew");
        QWidget* background = frame_->mdiArea->viewport();
        // A context menu event is sent straight to the MDI viewport at (2, 2), with its global
        // position mapped from that point, so the popup opens without a real mouse click.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), background->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(background, &click);
        QVERIFY(frame_->mnuMDIPopup->isVisible());
        QStringList shown;
        for (QAction* item : frame_->mnuMDIPopup->actions()) {
            if (item->isVisible())
                shown.append(item->objectName());
        }
        QCOMPARE(shown, visible);
        // The popup is hidden so it cannot stay open into later slots.
        frame_->mnuMDIPopup->hide();
    }

    void tiling()
    {
        // A fixed size keeps the tiling numbers stable. Horizontal tiling gives each window the
        // full width and a third of the height, within one pixel of rounding: a 500-pixel-high
        // viewport gives 166 or 167.
        frame_->resize(900, 700);
        for (int i = 0; i < 3; ++i)
            trigger("mnuFileNew");
        const QRect area = frame_->mdiArea->viewport()->rect();
        trigger("mnuWindowTileH");
        for (QMdiSubWindow* window : frame_->mdiArea->subWindowList()) {
            QCOMPARE(window->width(), area.width());
            QVERIFY(qAbs(window->height() - area.height() / 3) <= 1);
        }
        trigger("mnuWindowTileV");
        for (QMdiSubWindow* window : frame_->mdiArea->subWindowList()) {
            QCOMPARE(window->height(), area.height());
            QVERIFY(qAbs(window->width() - area.width() / 3) <= 1);
        }
        // After vertical tiling, three distinct left edges show that the windows sit side by side
        // and not on top of each other.
        QSet<int> lefts;
        for (QMdiSubWindow* window : frame_->mdiArea->subWindowList())
            lefts.insert(window->x());
        QCOMPARE(lefts.size(), 3);
    }

    void windowMenuListsCogs()
    {
        trigger("mnuFileNew");
        trigger("mnuFileNew");
        QMenu* windowMenu = menu("mnuWindow");
        // Emitting aboutToShow makes the Window menu build its list of cogs without showing the
        // menu.
        QMetaObject::invokeMethod(windowMenu, "aboutToShow");
        QStringList titles;
        QString checked;
        for (QAction* item : windowMenu->actions()) {
            if (!item->objectName().startsWith(QLatin1String("mnuWindowList")))
                continue;
            titles.append(item->text());
            if (item->isChecked())
                checked = item->text();
        }
        QCOMPARE(
            titles, QStringList({QStringLiteral("&1 Untitled(0).cog - 1"), QStringLiteral("&2 Untitled(1).cog - 1")}));
        // Only the active cog is checked, and that is the last one made, Untitled(1).
        QCOMPARE(checked, QStringLiteral("&2 Untitled(1).cog - 1"));
    }

    void appearanceReachesEveryCogAndNewOnes()
    {
        for (int i = 0; i < 3; ++i)
            trigger("mnuFileNew");
        test_->prompter.colours.enqueue(QColor(10, 20, 30));
        trigger("mnuCogPopupAppearanceColor");
        for (frmCog* cog : frame_->cogWindows())
            QCOMPARE(cog->txtMain->palette().color(QPalette::Base), QColor(10, 20, 30));
        // The colour is stored as R + G*256 + B*65536, so (10, 20, 30) is kept as 1971210.
        QCOMPARE(test_->settings().GetMisc(Pref::CogColor.key), QString::number(10 + 20 * 256 + 30 * 65536));
        QCOMPARE(test_->settings().GetMisc(Pref::ColorS.key), QStringLiteral("1"));

        test_->prompter.colours.enqueue(QColor(200, 0, 0));
        trigger("mnuCogPopupAppearanceFontColor");
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSizeF(12);
        chosen.setBold(true);
        test_->prompter.fonts.enqueue(chosen);
        trigger("mnuCogPopupAppearanceFont");
        // Font settings are stored as the strings "True"/"False" and a point size, and a cog made
        // afterwards picks up the colours, font size and bold.
        QCOMPARE(test_->settings().GetMisc(Pref::FontBold.key), QStringLiteral("True"));
        QCOMPARE(test_->settings().GetMisc(Pref::FontItalics.key), QStringLiteral("False"));
        QCOMPARE(test_->settings().GetMisc(Pref::FontSize.key), QStringLiteral("12"));

        trigger("mnuFileNew");
        frmCog* later = frame_->activeCog();
        QCOMPARE(later->txtMain->palette().color(QPalette::Base), QColor(10, 20, 30));
        QCOMPARE(later->txtMain->palette().color(QPalette::Text), QColor(200, 0, 0));
        QCOMPARE(later->txtMain->font().pointSize(), 12);
        QVERIFY(later->txtMain->font().bold());

        // A cancelled dialog changes nothing.
        test_->prompter.colours.enqueue(std::nullopt);
        trigger("mnuCogPopupAppearanceColor");
        QCOMPARE(later->txtMain->palette().color(QPalette::Base), QColor(10, 20, 30));
        QCOMPARE(test_->settings().GetMisc(Pref::CogColor.key), QString::number(10 + 20 * 256 + 30 * 65536));
    }

    void blackBackgroundIsIgnored()
    {
        trigger("mnuFileNew");
        const QColor before = frame_->activeCog()->txtMain->palette().color(QPalette::Base);
        // SetColor(0) leaves the background as it was, while SetFontColor(0) does set black text,
        // and SetFont with the name " " leaves the font as it was.
        frame_->activeCog()->SetColor(0);
        QCOMPARE(frame_->activeCog()->txtMain->palette().color(QPalette::Base), before);
        frame_->activeCog()->SetFontColor(0);
        QCOMPARE(frame_->activeCog()->txtMain->palette().color(QPalette::Text), QColor(Qt::black));
        const QFont font = frame_->activeCog()->txtMain->font();
        frame_->activeCog()->SetFont(QStringLiteral(" "), 30, true, true);
        QCOMPARE(frame_->activeCog()->txtMain->font(), font);
    }

    void frameColour()
    {
        test_->prompter.colours.enqueue(QColor(0, 0, 255));
        trigger("mnuHelpMDIColor");
        QCOMPARE(frame_->mdiArea->background().color(), QColor(0, 0, 255));
        // The frame colour uses the same R + G*256 + B*65536 form, so pure blue (0, 0, 255) is
        // stored as 255*65536 = 16711680.
        QCOMPARE(test_->settings().GetMisc(Pref::MDIColor.key), QStringLiteral("16711680"));
    }

    void droppedFilesOpenInOrder()
    {
        const QString a = test_->environment.write(QStringLiteral("a.cog"), "a");
        const QString folder = test_->environment.file(QStringLiteral("folder"));
        QDir().mkpath(folder);
        const QString c = test_->environment.write(QStringLiteral("c.cog"), "c");
        QMimeData data;
        // The folder sits between the two files. The enter event is sent before the drop, as a
        // real drag would send them.
        data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(folder), QUrl::fromLocalFile(c)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame_->mdiArea->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame_->mdiArea->viewport(), &drop);
        QStringList opened;
        for (frmCog* cog : frame_->cogWindows())
            opened.append(cog->document().LocalFile());
        // Only the files become windows, in the order they were dropped. The recent list still
        // records all three, newest first: c, then the folder, then a.
        QCOMPARE(opened, QStringList({a, c}));
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), c);
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(1).key), folder);
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(2).key), a);
    }

    void fileDroppedOnCogTextOpensIt()
    {
        trigger("mnuFileNew");
        CogTextEdit* box = frame_->activeCog()->txtMain;
        const QString a = test_->environment.write(QStringLiteral("a.cog"), "a");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &drop);
        // A dropped file URL opens a new cog window instead of being inserted; the text it was
        // dropped on stays empty.
        QCOMPARE(box->plainText(), QString());
        QCOMPARE(frame_->cogWindows().size(), 2);
    }

    void textDroppedOnCogIsInserted()
    {
        trigger("mnuFileNew");
        CogTextEdit* box = frame_->activeCog()->txtMain;
        QMimeData data;
        // Plain text dropped on the editor is inserted into the cog.
        data.setText(QStringLiteral("moved"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &drop);
        QCOMPARE(frame_->activeCog()->document().plainText(), QStringLiteral("moved"));
    }

    void shortcutsGoToTheMenu()
    {
        // The frame must be shown and active for key shortcuts to reach its menus.
        frame_->show();
        QVERIFY(QTest::qWaitForWindowActive(frame_));
        trigger("mnuFileNew");
        CogTextEdit* box = frame_->activeCog()->txtMain;
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("Sleep(1.0);"));
        box->select(0, 5);
        // With "Sleep" selected, the menu decides what each key does. Ctrl+X leaves the text as it
        // is, while Ctrl+F removes the selection and marks the title modified.
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(frame_->activeCog()->document().plainText(), QStringLiteral("Sleep(1.0);"));
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(frame_->activeCog()->document().plainText(), QStringLiteral("(1.0);"));
        QVERIFY(frame_->activeCog()->windowTitle().contains(Texts::ModifiedMarker));
    }

    void copyAllAndSelectAll()
    {
        const QString path = test_->environment.write(QStringLiteral("a.cog"), "line1\r\nline2");
        open(path);
        trigger("mnuEditCopyAll");
        // The CRLF on disk reaches the clipboard as \n. Select All then covers 5 + 1 + 5 = 11
        // characters.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line1\nline2"));
        QCOMPARE(frame_->statusText(), QStringLiteral("Entire cog copied to the clipboard."));
        trigger("mnuSelectAll");
        QCOMPARE(frame_->activeCog()->txtMain->selectionLength(), 11);
    }

    void clearOnKeypress()
    {
        // This menu item makes a keypress clear the status bar, so the NewCog message disappears
        // on the first typed character.
        trigger("mnuSBPopupClear");
        trigger("mnuFileNew");
        QCOMPARE(frame_->statusText(), Texts::NewCog);
        QTest::keyClicks(frame_->activeCog()->txtMain, QStringLiteral("x"));
        QCOMPARE(frame_->statusText(), QString());
    }

    // The first cog, made before the frame has a size, gets three quarters of the workspace.
    void firstCogAtItsSize()
    {
        // The slot's own frame is torn down first, so only the frame started with MDIStartup set
        // to NewCog exists from here on.
        test_.reset();
        test_ = std::make_unique<WindowTest>();
        test_->set(Pref::MDIStartup.key, QStringLiteral("NewCog"));
        frame_ = test_->startFrame();
        QVERIFY(frame_);
        QVERIFY(QTest::qWaitForWindowExposed(frame_));
        // Shown, the frame of its designed size (800×600) and its window frame were fitted into the
        // screen: the workspace the cog was made in was larger by as much.
        const QSize fitted = QSize(800, 600) - frame_->size();
        const QRect area = frame_->mdiArea->viewport()->rect();
        // Worked numbers: a frame fitted from 800×600 down to 780×570 gives fitted 20×30. With a
        // 700×450 viewport, the cog gets (720×480)*3/4 = 540×360, placed at the viewport's
        // top-left.
        QCOMPARE(frame_->activeCog()->subWindow()->geometry(), QRect(area.topLeft(), (area.size() + fitted) * 3 / 4));
    }

    // New cog windows step down and right from one another and lie wholly inside the workspace;
    // Cascade keeps their size.
    void newCogWindowsStayInsideTheWorkspace()
    {
        QVERIFY(QTest::qWaitForWindowExposed(frame_));
        const QRect area = frame_->mdiArea->viewport()->rect();
        QSet<int> lefts;
        // Twelve new windows each stay inside the viewport at three quarters of its size. More
        // than two distinct left edges shows that they step across the workspace.
        for (int i = 0; i < 12; ++i) {
            trigger("mnuFileNew");
            const QRect window = frame_->activeCog()->subWindow()->geometry();
            QVERIFY2(area.contains(window), qPrintable(QStringLiteral("window %1").arg(i)));
            QCOMPARE(window.size(), area.size() * 3 / 4);
            lefts.insert(window.left());
        }
        QVERIFY(lefts.size() > 2);
        trigger("mnuWindowCascade");
        for (QMdiSubWindow* window : frame_->mdiArea->subWindowList()) {
            QVERIFY(area.contains(window->geometry()));
            QCOMPARE(window->size(), area.size() * 3 / 4);
        }
    }

    // Open and Save As start in the active cog's folder, else in the folder last chosen.
    void fileDialogsStartInTheCogsFolder()
    {
        // The first cog is opened through the Open dialog, so its folder is the one last chosen.
        // Save As on it then starts in that folder.
        const QString first = test_->environment.write(QStringLiteral("levels/one/door.cog"), "door");
        test_->prompter.openFiles.enqueue(first);
        trigger("mnuFileOpen");
        test_->prompter.saveFiles.enqueue(QString());
        trigger("mnuFileSaveAs");
        QCOMPARE(test_->prompter.asked.last().folder, QFileInfo(first).absolutePath());

        const QString second = test_->environment.write(QStringLiteral("levels/two/lift.cog"), "lift");
        // The second cog is opened without a dialog, yet while it is active the Open dialog starts
        // in its folder.
        open(second);
        test_->prompter.openFiles.enqueue(QString());
        trigger("mnuFileOpen");
        QCOMPARE(test_->prompter.asked.last().folder, QFileInfo(second).absolutePath());

        // An untitled cog has no folder, so Open falls back to the folder last chosen in a dialog.
        // That is the first cog's folder, because the second was opened without one.
        trigger("mnuFileNew");
        test_->prompter.openFiles.enqueue(QString());
        trigger("mnuFileOpen");
        QCOMPARE(test_->prompter.asked.last().folder, QFileInfo(first).absolutePath());
    }

    // A tool window with no place of its own opens beside the text, where the screen has room.
    void toolWindowOpensBesideTheText()
    {
        // A small frame in the screen's corner leaves room to its right. The hex window is found
        // as the active window, or else by its title among the visible top-level windows.
        frame_->setGeometry(0, 0, 400, 300);
        trigger("mnuToolsHex");
        QWidget* hex = QApplication::activeWindow() != frame_ ? QApplication::activeWindow() : nullptr;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window->isVisible() && window->windowTitle() == QLatin1String("Hex calculator"))
                hex = window;
        }
        QVERIFY(hex);
        // The tool window must clear the text area on screen and lie wholly to the right of the
        // frame.
        QVERIFY(!hex->frameGeometry().intersects(frame_->textOnScreen()));
        QVERIFY(hex->frameGeometry().left() > frame_->frameGeometry().right());
    }

    // The Message History, loaded hidden to keep the messages and never shown, stores no place at
    // the end (it used to store the screen's corner, where it then opened).
    void hiddenHistoryStoresNoPlace()
    {
        trigger("mnuFileNew");
        // Making a cog loads the history window without showing it; the settings are flushed after
        // the frame closes, and then no width has been stored for it.
        QVERIFY(test_->program.forms().loadedHistory());
        QVERIFY(!test_->program.forms().loadedHistory()->isVisible());
        frame_->close();
        QVERIFY(SettingsStore::flush());
        QCOMPARE(test_->settings().get(QStringLiteral("frmHistory"), QStringLiteral("Width")), QString());
    }

    void manyCogWindows()
    {
        // Caution is turned off first so that Close All removes all 200 windows without 200
        // questions; deferred deletes are flushed before the count.
        trigger("mnuHelpCaution");
        for (int i = 0; i < 200; ++i)
            trigger("mnuFileNew");
        QCOMPARE(frame_->GetNumChildren(), 200);
        trigger("mnuMDIPopupCloseAll");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame_->cogWindows().size(), 0);
    }

private:
    // Wraps the free action() lookup, which returns a reference, so it can be stored in pointer
    // lists.
    QAction* action(const QString& name) const { return &::action(*frame_, name); }
    QMenu* menu(const char* name) const
    {
        auto* found = frame_->findChild<QMenu*>(QLatin1String(name));
        // QTest::qFail marks the test failed but does not leave this function. The caller then
        // gets nullptr, and commandsNeedACog falls back to looking the name up as an action.
        if (!found)
            QTest::qFail(qPrintable(QStringLiteral("no menu %1").arg(QLatin1String(name))), __FILE__, __LINE__);
        return found;
    }
    // Fires a frame menu action by its object name, as a menu click would.
    void trigger(const char* name) { ::trigger(*frame_, QLatin1String(name)); }
    // Opens a file with no dialog and no prompter answer, so no dialog folder is chosen;
    // fileDialogsStartInTheCogsFolder depends on this.
    void open(const QString& path) { openCog(*frame_, path); }

    std::unique_ptr<WindowTest> test_;
    // Set by init (and again by firstCogAtItsSize) from the frame the current WindowTest started.
    mdiMain* frame_ = nullptr;
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
