#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "TestActions.h"
#include "TestEnvironment.h"
#include "TestProgram.h"

#include "app/Program.h"
#include "core/Preferences.h"
#include "core/RecoveryFolder.h"
#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmHistory.h"
#include "windows/Forms.h"
#include "windows/frmCog.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// The recovery pause of these runs: short, so that the tests wait for the writes they expect
// rather than for the pause of a user.
constexpr int PauseMs = 100;

Timing quickRecovery()
{
    Timing timing;
    timing.recoveryPauseMs = PauseMs;
    return timing;
}

// One run of the program; several runs share one test environment, as starts of the program
// share the user's folders. Ending a run without closing its windows leaves its recovery files
// as a program that died leaves them.
struct Run {
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    Program program{prompter, launcher, quickRecovery()};

    MainWindow* start(const QString& style)
    {
        program.settings().SaveMiscNow(Pref::ViewStyle.key, style);
        return program.Main(QString()).window;
    }
    QStringList history()
    {
        frmHistory* window = program.forms().loadedHistory();
        return window ? window->entries() : QStringList();
    }
};

QStringList recoveryFiles()
{
    return QDir(RecoveryFolder::defaultPath()).entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Time);
}

RecoveryRecord recordIn(const QString& name)
{
    RecoveryRecord record;
    const QByteArray bytes = TestEnvironment::read(RecoveryFolder::defaultPath() + QLatin1Char('/') + name);
    if (!RecoveryFolder::decode(bytes, record))
        qWarning("not a recovery file: %s", qPrintable(name));
    return record;
}

// Types into the cog the window's commands act on.
void type(MainWindow* window, const QString& text)
{
    CogTextEdit& box = window->activeDocument()->text();
    box.SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
    QTest::keyClicks(&box, text);
}

// Long enough for a pause on a busy machine; the waits end as soon as the file is there.
constexpr int WriteTimeoutMs = 20000;

}

Q_DECLARE_METATYPE(Prompter::Answer)

// Crash recovery in the windows: the recovery file follows typing, goes when the user decides,
// and a later start offers what an ended run left.
class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    void init() { environment_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment_.reset(); }

    void fileFollowsTypingAndGoesWhenDecided_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("decision");
        for (const char* style : {"MDI", "Classic"}) {
            for (const char* decision : {"save", "revert", "close without saving"})
                QTest::addRow("%s, %s", style, decision) << QString::fromLatin1(style) << QString::fromLatin1(decision);
        }
    }
    void fileFollowsTypingAndGoesWhenDecided()
    {
        QFETCH(QString, style);
        QFETCH(QString, decision);
        const QString path = environment_->write(QStringLiteral("door.cog"), "door\r\nend\r\n");
        Run run;
        MainWindow* window = run.start(style);
        openCog(*window, path);
        type(window, QStringLiteral("xyz"));
        QVERIFY2(recoveryFiles().isEmpty(), "written while typing, before the pause");
        QVERIFY(run.program.recovery().writePending());
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, WriteTimeoutMs);
        const RecoveryRecord record = recordIn(recoveryFiles().first());
        QCOMPARE(record.path, path);
        QCOMPARE(record.content, QByteArray("xyzdoor\r\nend\r\n"));
        QCOMPARE(record.content, window->activeDocument()->encoded().bytes);

        if (decision == QLatin1String("save")) {
            trigger(*window, QStringLiteral("mnuFileSave"));
            QCOMPARE(TestEnvironment::read(path), QByteArray("xyzdoor\r\nend\r\n"));
        } else if (decision == QLatin1String("revert")) {
            run.prompter.answers.enqueue(Prompter::Answer::Ok);
            trigger(*window, QStringLiteral("mnuFileRevert"));
            QCOMPARE(window->activeDocument()->encoded().bytes, QByteArray("door\r\nend\r\n"));
        } else {
            run.prompter.answers.enqueue(Prompter::Answer::No);
            auto* frame = qobject_cast<mdiMain*>(window);
            QVERIFY(frame ? frame->activeCog()->subWindow()->close() : window->close());
        }
        QVERIFY(run.prompter.unexpected.isEmpty());
        QVERIFY(recoveryFiles().isEmpty());
        // No write waits for the pause to bring it back.
        QVERIFY(!run.program.recovery().writePending());
    }

    void laterStartOffersWhatWasLeft_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::newRow("MDI, restore") << "MDI" << false << Prompter::Answer::Yes;
        QTest::newRow("MDI, untitled, restore") << "MDI" << true << Prompter::Answer::Yes;
        QTest::newRow("MDI, discard") << "MDI" << false << Prompter::Answer::No;
        QTest::newRow("MDI, keep for later") << "MDI" << false << Prompter::Answer::Cancel;
        QTest::newRow("Classic, restore") << "Classic" << false << Prompter::Answer::Yes;
        QTest::newRow("Classic, untitled, restore") << "Classic" << true << Prompter::Answer::Yes;
        QTest::newRow("Classic, discard") << "Classic" << false << Prompter::Answer::No;
    }
    void laterStartOffersWhatWasLeft()
    {
        QFETCH(QString, style);
        QFETCH(bool, untitled);
        QFETCH(Prompter::Answer, answer);
        const QString path = environment_->write(QStringLiteral("door.cog"), "door\r\nend\r\n");
        QString left;
        {
            Run ended;
            MainWindow* window = ended.start(style);
            if (untitled) {
                trigger(*window, QStringLiteral("mnuFileNew"));
            } else {
                openCog(*window, path);
            }
            type(window, QStringLiteral("xyz"));
            QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, WriteTimeoutMs);
            left = recoveryFiles().first();
        }

        Run run;
        run.prompter.answers.enqueue(answer);
        MainWindow* window = run.start(style);
        QCOMPARE(run.prompter.kinds(), QStringList{QStringLiteral("ask")});
        QCOMPARE(run.prompter.asked.first().title, Texts::RecoveryTitle);
        QVERIFY(run.prompter.asked.first().prompt.contains(untitled ? Texts::RecoveredUntitled : path));
        CogDocument* document = window->activeDocument();
        const QByteArray typed = untitled ? QByteArray("xyz") : QByteArray("xyzdoor\r\nend\r\n");

        if (answer == Prompter::Answer::Yes) {
            QVERIFY(document);
            QVERIFY(document->Modified());
            QCOMPARE(document->encoded().bytes, typed);
            QCOMPARE(document->HasOriginal(), !untitled);
            if (!untitled)
                QCOMPARE(document->LocalFile(), path);
            auto* frame = qobject_cast<mdiMain*>(window);
            QVERIFY(
                (frame ? frame->activeCog()->windowTitle() : window->windowTitle()).contains(Texts::ModifiedMarker));
            QVERIFY(run.history().contains(Texts::recoveryRestored(1)));
            // The text moved into this run's own file before the ended run's file went.
            QCOMPARE(recoveryFiles().size(), 1);
            QVERIFY(recoveryFiles().first() != left);

            const QString saveTo = untitled ? environment_->file(QStringLiteral("new.cog")) : path;
            if (untitled)
                run.prompter.saveFiles.enqueue(saveTo);
            trigger(*window, QStringLiteral("mnuFileSave"));
            QCOMPARE(TestEnvironment::read(saveTo), typed);
            QVERIFY(recoveryFiles().isEmpty());
        } else if (answer == Prompter::Answer::No) {
            QVERIFY(!document || !document->Modified());
            QVERIFY(recoveryFiles().isEmpty());
            QVERIFY(run.history().contains(Texts::recoveryDiscarded(1)));
        } else {
            QVERIFY(!document);
            QCOMPARE(recoveryFiles(), QStringList{left});
            QVERIFY(run.history().contains(Texts::recoveryKept(1, RecoveryFolder::defaultPath())));
        }
        QCOMPARE(TestEnvironment::read(path),
            untitled || answer != Prompter::Answer::Yes ? QByteArray("door\r\nend\r\n") : typed);
    }

    // A restored cog whose file the last session reopened takes that window, not a second one.
    void restoredCogJoinsItsSessionWindow()
    {
        const QString path = environment_->write(QStringLiteral("door.cog"), "door\r\nend\r\n");
        {
            Run clean;
            QVERIFY(clean.program.preferences().set(Pref::ReopenSession, true));
            MainWindow* window = clean.start(QStringLiteral("MDI"));
            openCog(*window, path);
            QVERIFY(window->close());
        }
        {
            Run ended;
            MainWindow* window = ended.start(QStringLiteral("MDI"));
            QCOMPARE(window->activeDocument()->LocalFile(), path);
            type(window, QStringLiteral("xyz"));
            QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, WriteTimeoutMs);
        }
        Run run;
        run.prompter.answers.enqueue(Prompter::Answer::Yes);
        auto* frame = qobject_cast<mdiMain*>(run.start(QStringLiteral("MDI")));
        QCOMPARE(frame->cogWindows().size(), 1);
        CogDocument& document = frame->cogWindows().first()->document();
        QCOMPARE(document.LocalFile(), path);
        QVERIFY(document.Modified());
        QCOMPARE(document.encoded().bytes, QByteArray("xyzdoor\r\nend\r\n"));
        QVERIFY(frame->cogWindows().first()->windowTitle().contains(Texts::ModifiedMarker));
    }

    void runningInstanceIsNotOffered()
    {
        Run running;
        MainWindow* window = running.start(QStringLiteral("MDI"));
        trigger(*window, QStringLiteral("mnuFileNew"));
        type(window, QStringLiteral("mine"));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, WriteTimeoutMs);

        Run second;
        second.start(QStringLiteral("MDI"));
        QVERIFY(second.prompter.asked.isEmpty());
        QCOMPARE(recoveryFiles().size(), 1);
    }

    // The Classic window holds one cog: the first goes into it, a new instance offers the next.
    void classicTakesOneAndStartsAnInstanceForTheRest()
    {
        const QString a = environment_->write(QStringLiteral("a.cog"), "a\r\n");
        const QString b = environment_->write(QStringLiteral("b.cog"), "b\r\n");
        {
            Run ended;
            auto* frame = qobject_cast<mdiMain*>(ended.start(QStringLiteral("MDI")));
            for (const QString& path : {a, b}) {
                openCog(*frame, path);
                type(frame, QStringLiteral("typed "));
            }
            QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 2, WriteTimeoutMs);
        }
        QStringList restored;
        for (int start = 0; start < 2; ++start) {
            Run run;
            run.prompter.answers.enqueue(Prompter::Answer::Yes);
            MainWindow* window = run.start(QStringLiteral("Classic"));
            QCOMPARE(run.prompter.asked.size(), 1);
            restored.append(window->activeDocument()->LocalFile());
            QVERIFY(run.prompter.asked.first().prompt.contains(restored.last()));
            QCOMPARE(run.launcher.starts.size(), start == 0 ? 1 : 0);
            if (start == 0) {
                QCOMPARE(run.launcher.starts.first().program, Program::ownExecutable());
                QVERIFY(run.launcher.starts.first().arguments.isEmpty());
            }
            QVERIFY(window->activeDocument()->Modified());
            // Done with this cog: closed without saving, so only the other is left for the next.
            run.prompter.answers.enqueue(Prompter::Answer::No);
            QVERIFY(window->close());
        }
        restored.sort();
        QCOMPARE(restored, (QStringList{a, b}));
    }

    // The real program killed with SIGKILL after typing, on a real X server (typing reaches an
    // offscreen program by no honest road), then started again.
    void killedProgramIsRestored()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("Xvfb and xdotool are needed (scripts/setup.sh installs them)");
        QProcess server;
        server.start(xvfb,
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 20000);
        const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(SettingsStore::fileName()).absolutePath());
        auto xdo = [&](const QStringList& arguments) {
            QProcess tool;
            tool.setProcessEnvironment(environment);
            tool.start(xdotool, arguments);
            if (!tool.waitForFinished(20000)) {
                tool.kill();
                tool.waitForFinished();
                return QByteArray();
            }
            return tool.readAllStandardOutput().trimmed();
        };
        // The window's id once it is shown, focused so that typed keys reach it.
        // Searched again until found: a search stops at the first window that vanishes under it
        // (Qt makes and drops windows while it starts), so one search may come back empty.
        auto focusWindow = [&](const QString& title) {
            QByteArray id;
            const QDeadlineTimer deadline(20000);
            while (id.isEmpty() && !deadline.hasExpired()) {
                id = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
                         .split('\n')
                         .first();
                if (id.isEmpty())
                    QTest::qWait(100);
            }
            if (!id.isEmpty())
                xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(id)});
            return id;
        };

        const QString path = environment_->write(QStringLiteral("door.cog"), "door\r\nend\r\n");
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(MIRLET_EXECUTABLE), {path});
        QVERIFY(first.waitForStarted());
        QVERIFY(!focusWindow(QStringLiteral("^Mirlet2")).isEmpty());
        xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("typed ")});
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, WriteTimeoutMs);
        const QString left = recoveryFiles().first();
        QCOMPARE(recordIn(left).content, QByteArray("typed door\r\nend\r\n"));
        first.kill();
        QVERIFY(first.waitForFinished());
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(MIRLET_EXECUTABLE), {});
        QVERIFY(second.waitForStarted());
        QVERIFY(!focusWindow(
            QLatin1Char('^') + QString(Texts::RecoveryTitle).replace(QLatin1Char('?'), QStringLiteral("\\?")))
                     .isEmpty());
        xdo({QStringLiteral("key"), QStringLiteral("Return")});
        // Restored: the text is this run's own recovery file at once, and Save writes it to its cog.
        QTRY_VERIFY_WITH_TIMEOUT(recoveryFiles().size() == 1 && recoveryFiles().first() != left, 20000);
        QCOMPARE(recordIn(recoveryFiles().first()).path, path);
        QVERIFY(!focusWindow(QStringLiteral("^Mirlet2")).isEmpty());
        xdo({QStringLiteral("key"), QStringLiteral("ctrl+s")});
        QTRY_COMPARE_WITH_TIMEOUT(TestEnvironment::read(path), QByteArray("typed door\r\nend\r\n"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(recoveryFiles().isEmpty(), 20000);

        second.kill();
        second.waitForFinished();
        server.terminate();
        server.waitForFinished();
    }

private:
    std::unique_ptr<TestEnvironment> environment_;
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
