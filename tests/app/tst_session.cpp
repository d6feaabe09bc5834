/*
 * Tests that the MDI frame stores its open cogs as a session and reopens them at the next start
 * only when the ReopenSession preference is on. Each test gets a fresh TestProgram and four CRLF
 * text files from init, and a second Program built on the same prompter and launcher plays the
 * next start. runFirstSession leaves a stored session of door, the missing-to-be gone file, lift
 * and an untitled cog. storedFiles reads the session back from preferences while a frame runs, and
 * one test checks a killed child process's session in the same settings file.
 */
#include "TestProgram.h"

#include "core/Preferences.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmHistory.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QtTest>

namespace {

// Builds count CRLF lines of word plus a one-based number, so numberedLines("door", 3) gives
// "door1\r\ndoor2\r\ndoor3\r\n", enough lines for the caret positions the tests set.
QByteArray numberedLines(const char* word, int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += word + QByteArray::number(i) + "\r\n";
    return bytes;
}

}

// The frame reopens the cogs of its last session when the user chose so, and only then.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new TestProgram per test, dropped again in cleanup, so no frame or file carries over
        // between tests.
        test_ = std::make_unique<TestProgram>();
        test_->showErrorsInStatusBar();
        test_->set(Pref::ViewStyle.key, QStringLiteral("MDI"));
        door_ = test_->environment.write(QStringLiteral("door.cog"), numberedLines("door", 30));
        lift_ = test_->environment.write(QStringLiteral("lift.cog"), numberedLines("lift", 30));
        gone_ = test_->environment.write(QStringLiteral("gone.cog"), numberedLines("gone", 3));
        extra_ = test_->environment.write(QStringLiteral("extra.cog"), "extra\r\n");
    }
    void cleanup() { test_.reset(); }

    void offByDefault()
    {
        runFirstSession();
        // With ReopenSession left unset, closing the frame writes no session count at all, so the
        // key reads back as an empty string.
        QCOMPARE(test_->settings().get(SessionKey::Section, SessionKey::Count), QString());
        Program again(test_->prompter, test_->launcher);
        auto* frame = qobject_cast<mdiMain*>(again.Main(QString()).window);
        QVERIFY(frame);
        QCOMPARE(frame->cogWindows().size(), 0);
        frame->close();
    }

    // Closed and started again: the cogs with a file are back, each at its caret's line, the
    // one that was active in front; a file gone since is told in the status bar only; the
    // command line's cogs come after, one already open brought forward.
    void reopensLastSession_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QString>("active");
        QTest::newRow("no command line") << QStringList() << "lift";
        // door is given as "./door.cog" and is already open from the session, so it must not open
        // twice; extra is new and ends up active.
        QTest::newRow("command line, one open already")
            << QStringList{"<folder>/./door.cog", "<folder>/extra.cog"} << "extra";
        // Here door comes last on the command line, so the already open door is brought forward
        // instead of extra.
        QTest::newRow("command line names an open cog last")
            << QStringList{"<folder>/extra.cog", "<folder>/door.cog"} << "door";
    }
    void reopensLastSession()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QString, active);
        QVERIFY(test_->program.preferences().set(Pref::ReopenSession, true));
        runFirstSession();
        // Removing gone after the session is stored makes the reopen meet a missing file.
        QVERIFY(QFile::remove(gone_));

        for (QString& path : commandLine)
            path.replace(QStringLiteral("<folder>"), test_->environment.folder());
        test_->prompter.asked.clear();
        Program again(test_->prompter, test_->launcher);
        auto* frame = qobject_cast<mdiMain*>(again.Main(commandLine).window);
        QVERIFY(frame);
        QStringList files;
        for (frmCog* cog : frame->cogWindows())
            files.append(QFileInfo(cog->document().LocalFile()).fileName());
        // The untitled cog and the removed file are not reopened; extra from the command line
        // follows the session's cogs.
        QStringList expected{"door.cog", "lift.cog"};
        if (!commandLine.isEmpty())
            expected.append(QStringLiteral("extra.cog"));
        QCOMPARE(files, expected);
        QCOMPARE(frame->cogWindows().at(0)->txtMain->caretLine(), 20);
        QCOMPARE(frame->cogWindows().at(1)->txtMain->caretLine(), 7);
        QCOMPARE(frame->activeCog()->document().LocalFile(), test_->environment.file(active + QStringLiteral(".cog")));
        QVERIFY(frame->cogWindows().at(0)->windowTitle().endsWith(QStringLiteral(" - 21")));
        QVERIFY(again.forms().loadedHistory()->entries().contains(Texts::sessionCogMissing(gone_)));
        // The missing file must raise no prompt: it shows up only as a history entry.
        QVERIFY(test_->prompter.asked.isEmpty());
        QVERIFY(!frame->activeCog()->document().Modified());
        frame->close();
    }

    // Nothing left to reopen: the start-up choice holds as ever.
    void emptySessionStartsAsChosen()
    {
        test_->set(Pref::MDIStartup.key, QStringLiteral("NewCog"));
        QVERIFY(test_->program.preferences().set(Pref::ReopenSession, true));
        auto* frame = test_->startFrame();
        frame->close();
        // The one untitled cog has no file, so the stored session holds "0" cogs and the next
        // start falls back to the NewCog choice.
        QCOMPARE(test_->settings().get(SessionKey::Section, SessionKey::Count), QStringLiteral("0"));
        Program again(test_->prompter, test_->launcher);
        auto* second = qobject_cast<mdiMain*>(again.Main(QString()).window);
        QCOMPARE(second->cogWindows().size(), 1);
        // HasOriginal false shows the single cog is a fresh one, not something reopened.
        QVERIFY(!second->activeCog()->document().HasOriginal());
        second->close();
    }

    // The session is stored while the frame runs: as cogs open, become active, get a file and
    // close, each with its caret's line.
    void keptWhileRunning()
    {
        QVERIFY(test_->program.preferences().set(Pref::ReopenSession, true));
        auto* frame = test_->startFrame();
        QVERIFY(frame);
        openCog(*frame, door_);
        openCog(*frame, lift_);
        QTRY_COMPARE(storedFiles(), QStringList({door_, lift_}));
        frmCog* door = frame->cogWindows().at(0);
        door->txtMain->setCursorPosition(11, 0);
        frame->mdiArea->setActiveSubWindow(door->subWindow());
        QTRY_COMPARE(storedFiles(), QStringList({lift_, door_}));
        QCOMPARE(test_->program.preferences().lastSession().last().line, 11);

        frame->mnuFileNew_Click();
        QTest::keyClicks(frame->activeCog()->txtMain, QStringLiteral("new"));
        // Typing into the untitled cog changes nothing stored, because a cog counts only once it
        // has a file.
        QCOMPARE(storedFiles(), QStringList({lift_, door_}));
        // Queues the file name and a Yes answer for the prompter to hand out during Save As.
        test_->prompter.saveFiles.enqueue(extra_);
        test_->prompter.answers.enqueue(Prompter::Answer::Yes);
        frame->mnuFileSaveAs_Click();
        QTRY_COMPARE(storedFiles(), QStringList({lift_, door_, extra_}));

        // Index 1 is lift, because cogWindows keeps opening order: door, lift, then the saved cog.
        frame->cogWindows().at(1)->subWindow()->close();
        QTRY_COMPARE(storedFiles(), QStringList({door_, extra_}));
        QVERIFY(test_->prompter.unexpected.isEmpty());
        frame->close();
    }

    // The program killed while cogs are open, none of them modified: the next start reopens them.
    void crashReopensWhatWasOpen()
    {
        QVERIFY(test_->program.preferences().set(Pref::ReopenSession, true));
        QProcess mirlet;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Pointing XDG_CONFIG_HOME at the settings store's folder makes the child write the
        // settings file this test reads; offscreen lets it run with no display.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(SettingsStore::fileName()).absolutePath());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        mirlet.setProcessEnvironment(environment);
        mirlet.start(QStringLiteral(MIRLET_EXECUTABLE), {door_, lift_});
        QVERIFY(mirlet.waitForStarted());
        // Waits up to 20 seconds for the child to have stored both files while it runs.
        QTRY_COMPARE_WITH_TIMEOUT(storedFiles(), QStringList({door_, lift_}), 20000);
        mirlet.kill();
        QVERIFY(mirlet.waitForFinished());
        // Killing the child gives CrashExit, so nothing it stores on a normal close can run; the
        // next start sees only what was kept while running.
        QCOMPARE(mirlet.exitStatus(), QProcess::CrashExit);

        Program again(test_->prompter, test_->launcher);
        auto* frame = qobject_cast<mdiMain*>(again.Main(QString()).window);
        QVERIFY(frame);
        QStringList files;
        for (frmCog* cog : frame->cogWindows())
            files.append(cog->document().LocalFile());
        QCOMPARE(files, QStringList({door_, lift_}));
        // lift was opened last on the child's command line, so it is active again.
        QCOMPARE(frame->activeCog()->document().LocalFile(), lift_);
        QVERIFY(test_->prompter.unexpected.isEmpty());
        frame->close();
    }

private:
    // The files of the session stored now, oldest active first.
    QStringList storedFiles() const
    {
        QStringList files;
        const auto cogs = test_->program.preferences().lastSession();
        for (const Preferences::SessionCog& cog : cogs)
            files.append(cog.file);
        return files;
    }

    // door at line 21, an untitled cog, the file that will go, then lift at line 8, active last.
    void runFirstSession()
    {
        auto* frame = test_->startFrame();
        QVERIFY(frame);
        for (const QString& path : {door_, gone_, lift_}) {
            openCog(*frame, path);
        }
        frame->cogWindows().at(0)->txtMain->setCursorPosition(20, 0);
        frame->cogWindows().at(2)->txtMain->setCursorPosition(7, 3);
        // The untitled cog opens after lift, and lift is made active again so it is last active
        // when the frame closes.
        frame->mnuFileNew_Click();
        frame->mdiArea->setActiveSubWindow(frame->cogWindows().at(2)->subWindow());
        QVERIFY(frame->close());
        // Flushes the settings so the second Program reads the stored session.
        QVERIFY(SettingsStore::flush());
    }

    std::unique_ptr<TestProgram> test_;
    QString door_;
    QString lift_;
    QString gone_;
    QString extra_;
};

// Generates main; init and cleanup run around each private test slot.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
