/*
 * Checks that opening a file the MDI frame already shows activates the existing cog window instead
 * of adding another. This holds for any path that reaches the same file: a symbolic link, a linked
 * folder, dot segments, a hard link or a bind mount. init builds a cogs folder holding door.cog
 * and lift.cog with links beside it, and moves the process's working folder into the test folder
 * so relative names resolve there; cleanup restores the working folder before discarding the
 * program. openedAgain runs every spelling through six opening routes, and further tests cover a
 * minimized window, a file replaced by a save, Save As onto an open file and the recent list.
 */
#include "TestProgram.h"

#include "app/HandOff.h"
#include "core/Preferences.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// A file already open in the frame is brought forward, however it is named and whichever way
// it is opened again, and the recent list holds it once.
class TestOneWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<TestProgram>();
        // Errors go to the status bar, so statusText can be compared with Texts::alreadyOpen
        // instead of a message box being raised.
        test_->showErrorsInStatusBar();
        test_->set(Pref::ViewStyle.key, QStringLiteral("MDI"));
        QDir folder(test_->environment.folder());
        folder.mkdir(QStringLiteral("cogs"));
        door_ = test_->environment.write(QStringLiteral("cogs/door.cog"), "door\r\n");
        lift_ = test_->environment.write(QStringLiteral("cogs/lift.cog"), "lift\r\n");
        // door-link.cog is a symbolic link to door, and cogs-link is a symbolic link to the whole
        // folder.
        QVERIFY(QFile::link(door_, folder.filePath(QStringLiteral("door-link.cog"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("cogs")), folder.filePath(QStringLiteral("cogs-link"))));
        // door-hard.cog is a hard link made with POSIX link; it shares door's inode, so only a
        // comparison of file identity, not of path text, can match it.
        QCOMPARE(::link(QFile::encodeName(door_).constData(),
                     QFile::encodeName(folder.filePath(QStringLiteral("door-hard.cog"))).constData()),
            0);
        // The old working folder is kept for cleanup; from here on, relative names in the rows and
        // in OpenFile calls resolve against the test folder.
        working_ = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void cleanup()
    {
        QDir::setCurrent(working_);
        test_.reset();
    }

    void openedAgain_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("again");
        // Five spellings of one file: plain, through a file link, through a folder link, with dot
        // segments, and through a hard link.
        const char* names[] = {
            "cogs/door.cog", "door-link.cog", "cogs-link/door.cog", "cogs/../cogs/./door.cog", "door-hard.cog"};
        // Six routes times five names give 30 rows.
        for (const char* route : {"Open", "Open Direct", "recent list", "drop", "hand-off", "command line"}) {
            for (const char* name : names) {
                // What a route is given relative, it takes from the working folder.
                const bool absolute = QLatin1String(route) == QLatin1String("hand-off")
                    || QLatin1String(route) == QLatin1String("drop") || QLatin1String(route) == QLatin1String("Open")
                    || QLatin1String(route) == QLatin1String("recent list");
                const QString row = QStringLiteral("%1, %2%3")
                                        .arg(QLatin1String(route), QLatin1String(name),
                                            absolute ? QString() : QStringLiteral(" (relative)"));
                QTest::newRow(qPrintable(row))
                    << route << (absolute ? QStringLiteral("<folder>/") + QLatin1String(name) : QLatin1String(name));
            }
        }
    }
    void openedAgain()
    {
        QFETCH(QString, route);
        QFETCH(QString, again);
        again.replace(QStringLiteral("<folder>"), test_->environment.folder());
        mdiMain* frame = nullptr;
        if (route == QLatin1String("command line")) {
            // The command line route opens door, lift and then the repeated spelling in a single
            // Main call.
            frame = qobject_cast<mdiMain*>(test_->program.Main(QStringList{door_, lift_, again}).window);
            QVERIFY(frame);
        } else {
            frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
            QVERIFY(frame);
            // Lift is opened last so that it is active; the final checks that door is active then
            // show that the repeat brought door forward.
            for (const QString& path : {door_, lift_}) {
                openCog(*frame, path);
            }
            QCOMPARE(frame->activeCog()->document().LocalFile(), lift_);
            if (route == QLatin1String("Open")) {
                // Open takes its file from the prompter's queued open-dialog answer, while Open
                // Direct takes a typed path from the input queue.
                test_->prompter.openFiles.enqueue(again);
                ::trigger(*frame, QStringLiteral("mnuFileOpen"));
            } else if (route == QLatin1String("Open Direct")) {
                test_->prompter.inputs.enqueue(again);
                ::trigger(*frame, QStringLiteral("mnuFileOpenDirect"));
            } else if (route == QLatin1String("recent list")) {
                // AddRecent puts the spelling at index 0, so the mnuFileRecentFile0 action opens
                // it.
                frame->AddRecent(again);
                ::trigger(*frame, QStringLiteral("mnuFileRecentFile0"));
            } else if (route == QLatin1String("drop")) {
                frame->DaD({again});
            } else {
                QVERIFY(HandOff::sendToRunning(again));
                // Hand-off arrives asynchronously, so the test waits until the history's last
                // message reports door already open.
                QTRY_COMPARE(test_->history().last(), Texts::alreadyOpen(door_));
            }
        }
        QCOMPARE(frame->cogWindows().size(), 2);
        QCOMPARE(frame->activeCog()->document().LocalFile(), door_);
        // The MDI area's current subwindow must be door's too, not only activeCog, so the window
        // is really in front.
        QCOMPARE(frame->mdiArea->currentSubWindow(), frame->activeCog()->subWindow());
        // The message names door_ as it was first opened, not the spelling used to reach it again.
        QCOMPARE(frame->statusText(), Texts::alreadyOpen(door_));
        QVERIFY(test_->prompter.unexpected.isEmpty());
    }

    // A minimized window comes back; an unsaved cog of the same caption is no file.
    void bringsBackMinimizedWindow()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QString file = door_;
        frame->OpenFile(file);
        frmCog* door = frame->activeCog();
        door->subWindow()->showMinimized();
        // mnuFileNew_Click adds a second cog without a file, which becomes active, so the count of
        // 2 afterwards shows that OpenFile made no third window.
        frame->mnuFileNew_Click();
        // A relative link name, resolved through the working folder set in init.
        file = QStringLiteral("door-link.cog");
        frame->OpenFile(file);
        QCOMPARE(frame->cogWindows().size(), 2);
        QCOMPARE(frame->activeCog(), door);
        QVERIFY(!door->subWindow()->isMinimized());
    }

    // A save puts a new file in place of the old one (a new inode): the cog is its file all the same.
    void savedCogIsStillItsFile()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        openCog(*frame, lift_);
        frmCog* lift = frame->activeCog();
        // The inode is read before the save so a replacement of the file on disk can be detected.
        const ino_t before = inodeOf(lift_);
        // Typing at the start of the text gives "saved lift\r\n", which the read below checks.
        QTest::keyClicks(lift->txtMain, QStringLiteral("saved "));
        QVERIFY(lift->ExternalSave());
        QCOMPARE(TestEnvironment::read(lift_), QByteArray("saved lift\r\n"));
        // A different inode shows that the save replaced the file, so the repeat opens below
        // cannot match by the old inode.
        QVERIFY(inodeOf(lift_) != before);
        // Opening door makes it active, so each repeat must switch back to the very same lift
        // window object.
        openCog(*frame, door_);
        for (const QString& again : {QStringLiteral("cogs/lift.cog"), QStringLiteral("cogs-link/lift.cog")}) {
            QString file = again;
            frame->OpenFile(file);
            QCOMPARE(frame->cogWindows().size(), 2);
            QCOMPARE(frame->activeCog(), lift);
        }
    }

    // A bind mount shows the folder's files under another path; making one needs root (and a
    // system that allows it), so without that the case is skipped.
    void bindMountBringsWindowForward()
    {
        QDir folder(test_->environment.folder());
        QVERIFY(folder.mkdir(QStringLiteral("mounted")));
        const QString mounted = folder.filePath(QStringLiteral("mounted"));
        // If run fails, usually because the process lacks root, the test is skipped.
        if (!run(QStringLiteral("mount"), {QStringLiteral("--bind"), folder.filePath(QStringLiteral("cogs")), mounted}))
            QSKIP("A bind mount could not be made here (it needs root).");
        // Unmount is built only after the mount succeeded, so its destructor runs umount on every
        // exit from here, including a failed QCOMPARE that returns early.
        const Unmount unmount{mounted};
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        for (const QString& path : {door_, lift_})
            openCog(*frame, path);
        // This path differs in text from door_ and leads through the mount point, yet it is the
        // same file.
        QString file = mounted + QStringLiteral("/door.cog");
        frame->OpenFile(file);
        QCOMPARE(frame->cogWindows().size(), 2);
        QCOMPARE(frame->activeCog()->document().LocalFile(), door_);
        QCOMPARE(frame->statusText(), Texts::alreadyOpen(door_));
    }

    // Save As onto a file another cog window has open asks first; Yes closes that window (after its
    // own question when it has changes, whose Cancel keeps it and writes nothing), so one window is
    // left on the file; No writes nothing.
    void saveAsOntoOpenFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("otherModified");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("saved");
        // Answers are kept as int because the column type is QList<int>; they are turned back into
        // Prompter::Answer when queued.
        const int yes = int(Prompter::Answer::Yes);
        const int no = int(Prompter::Answer::No);
        const int cancel = int(Prompter::Answer::Cancel);
        QTest::newRow("yes") << "cogs/door.cog" << false << QList<int>{yes} << true;
        QTest::newRow("yes, through a hard link") << "door-hard.cog" << false << QList<int>{yes} << true;
        QTest::newRow("yes, through a symbolic link") << "door-link.cog" << false << QList<int>{yes} << true;
        QTest::newRow("no") << "cogs/door.cog" << false << QList<int>{no} << false;
        // Yes replaces the file, and the second answer, No, is given to the other window's
        // save-changes question, dropping its edits.
        QTest::newRow("yes, the other's changes dropped") << "cogs/door.cog" << true << QList<int>{yes, no} << true;
        // Yes, then Cancel on the other window's question: that window stays and no file is
        // written.
        QTest::newRow("yes, the other's question cancelled")
            << "cogs/door.cog" << true << QList<int>{yes, cancel} << false;
    }
    void saveAsOntoOpenFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, otherModified);
        QFETCH(QList<int>, answers);
        QFETCH(bool, saved);
        // The target is made absolute in the test folder, so the link rows still name door's file.
        target = test_->environment.folder() + QLatin1Char('/') + target;
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        openCog(*frame, door_);
        frmCog* door = frame->activeCog();
        // Typing into door marks it modified, so closing it adds its own question.
        if (otherModified)
            QTest::keyClicks(door->txtMain, QStringLiteral("edited "));
        ::trigger(*frame, QStringLiteral("mnuFileNew"));
        frmCog* fresh = frame->activeCog();
        QTest::keyClicks(fresh->txtMain, QStringLiteral("fresh"));
        // The save dialog answers with target, and each later question takes the next queued
        // answer in order.
        test_->prompter.saveFiles.enqueue(target);
        for (int answer : answers)
            test_->prompter.answers.enqueue(Prompter::Answer(answer));
        ::trigger(*frame, QStringLiteral("mnuFileSaveAs"));

        // For example, answers {yes, no} give the kinds save, ask, ask.
        QCOMPARE(test_->prompter.kinds(), QStringList({"save"}) + QStringList(answers.size(), "ask"));
        // asked.at(1) is the first question after the save dialog: whether to replace the open
        // file.
        QCOMPARE(test_->prompter.asked.at(1).prompt, Texts::openElsewherePrompt(target));
        QCOMPARE(test_->prompter.asked.at(1).title, Texts::OpenElsewhereTitle);
        QVERIFY(test_->prompter.unexpected.isEmpty());
        // This flushes deferred deletes so a window closed by Yes is gone from cogWindows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (saved) {
            QCOMPARE(TestEnvironment::read(door_), QByteArray("fresh"));
            // Only the new cog is left, bound to target as given, even when target reaches door
            // through a link.
            QCOMPARE(frame->cogWindows(), QList<frmCog*>{fresh});
            QCOMPARE(fresh->document().LocalFile(), target);
            QVERIFY(!fresh->document().Modified());
        } else {
            QCOMPARE(TestEnvironment::read(door_), QByteArray("door\r\n"));
            QCOMPARE(frame->cogWindows().size(), 2);
            // A refused save leaves the new cog without a file and still modified, while door
            // keeps whatever modified state it had.
            QVERIFY(!fresh->document().HasOriginal());
            QVERIFY(fresh->document().Modified());
            QCOMPARE(door->document().Modified(), otherModified);
            QCOMPARE(test_->history().last(), Texts::SaveCancelled);
        }
    }

    void recentListHoldsEachFileOnce()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        const QString link = test_->environment.folder() + QStringLiteral("/door-link.cog");
        // Door, then lift, then a link to door: the link is the same file as door, so door's entry
        // gives way to it.
        for (const QString& path : {door_, lift_, link}) {
            test_->prompter.openFiles.enqueue(path);
            ::trigger(*frame, QStringLiteral("mnuFileOpen"));
        }
        const Preferences& preferences = test_->program.preferences();
        // The newest entry is at index 0: the link first, then lift, and nothing in slot 2.
        QCOMPARE(preferences.get(Pref::recentFile(0)), link);
        QCOMPARE(preferences.get(Pref::recentFile(1)), lift_);
        QCOMPARE(preferences.get(Pref::recentFile(2)), QString());
        // Menu entries follow the list: the entry for slot 1 is shown and the one for slot 2 is
        // hidden.
        QVERIFY(frame->mnuFileRecentFile.at(1)->isVisible());
        QVERIFY(!frame->mnuFileRecentFile.at(2)->isVisible());
    }

private:
    // Runs a program to its end; true when it ended well.
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // waitForFinished uses Qt's default 30-second limit; a program that fails to start,
        // crashes, times out or exits nonzero gives false.
        return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    static ino_t inodeOf(const QString& path)
    {
        struct stat info;
        // 0 is returned when stat fails, so a missing file reads as inode 0.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    }
    // Takes a bind mount away again, whatever the test's outcome.
    struct Unmount {
        QString point;
        // The umount result is ignored; the destructor only tries to remove the mount.
        ~Unmount() { run(QStringLiteral("umount"), {point}); }
    };

    std::unique_ptr<TestProgram> test_;
    // door_ and lift_ hold the paths returned by environment.write, the spellings the frame
    // reports back.
    QString door_;
    QString lift_;
    // The working folder from before init, restored in cleanup.
    QString working_;
};

QTEST_MAIN(TestOneWindow)
#include "tst_onewindow.moc"
