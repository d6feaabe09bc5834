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
#include <QThread>
#include <QtTest>

#include <memory>
#include <optional>

#include <csignal>
#include <sys/types.h>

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

char firstByteOf(const QString& path)
{
    QFile file(path);
    char byte = '\0';
    return file.open(QIODevice::ReadOnly) && file.getChar(&byte) ? byte : '\0';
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

    // A restore never overwrites a file that changed after its text was typed: the user is told
    // what happened to the file and chooses; Yes (the default) keeps both sides.
    void restoreAsksWhenTheFileIsNoLongerItsBase_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("elsewhere"); // what another program did to the file meanwhile
        QTest::addColumn<Prompter::Answer>("answer");
        const QString change = QStringLiteral("printf 'fixed elsewhere\\r\\n' > \"$1\"");
        QTest::newRow("MDI, changed, keep both") << "MDI" << change << Prompter::Answer::Yes;
        QTest::newRow("MDI, changed, in its place") << "MDI" << change << Prompter::Answer::No;
        QTest::newRow("MDI, changed, keep for later") << "MDI" << change << Prompter::Answer::Cancel;
        QTest::newRow("MDI, deleted, keep both") << "MDI" << QStringLiteral("rm \"$1\"") << Prompter::Answer::Yes;
        QTest::newRow("MDI, replaced by a folder, keep both")
            << "MDI" << QStringLiteral("rm \"$1\" && mkdir \"$1\"") << Prompter::Answer::Yes;
        QTest::newRow("MDI, touched only")
            << "MDI" << QStringLiteral("touch -d '2001-01-01' \"$1\"") << Prompter::Answer::Yes;
        QTest::newRow("Classic, changed, keep both") << "Classic" << change << Prompter::Answer::Yes;
    }
    void restoreAsksWhenTheFileIsNoLongerItsBase()
    {
        QFETCH(QString, style);
        QFETCH(QString, elsewhere);
        QFETCH(Prompter::Answer, answer);
        const QByteArray original = "door\r\nend\r\n";
        const QString path = environment_->write(QStringLiteral("door.cog"), original);
        {
            Run ended;
            MainWindow* window = ended.start(style);
            openCog(*window, path);
            type(window, QStringLiteral("xyz"));
            QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, WriteTimeoutMs);
        }
        QVERIFY(TestEnvironment::actOnFileElsewhere(elsewhere, path));
        const bool touchedOnly = elsewhere.startsWith(QLatin1String("touch"));
        const QByteArray onDisk = QFileInfo(path).isFile() ? TestEnvironment::read(path) : QByteArray();

        Run run;
        run.prompter.answers.enqueue(Prompter::Answer::Yes);
        run.prompter.answers.enqueue(answer);
        MainWindow* window = run.start(style);
        const QStringList titles = touchedOnly ? QStringList{Texts::RecoveryTitle}
                                               : QStringList{Texts::RecoveryTitle, Texts::RecoveryBaseTitle};
        QCOMPARE(run.prompter.titles(), titles);
        // Nothing was written to the file, whatever was chosen.
        QCOMPARE(QFileInfo(path).isFile() ? TestEnvironment::read(path) : QByteArray(), onDisk);

        const QByteArray typed = "xyzdoor\r\nend\r\n";
        CogDocument* active = window->activeDocument();
        auto* frame = qobject_cast<mdiMain*>(window);
        if (touchedOnly || answer == Prompter::Answer::No) {
            QCOMPARE(active->LocalFile(), path);
            QCOMPARE(active->encoded().bytes, typed);
            QVERIFY(active->Modified());
        } else if (answer == Prompter::Answer::Yes) {
            // The text as a new cog; the frame shows the file as it is now beside it.
            QVERIFY(!active->HasOriginal());
            QVERIFY(active->Modified());
            QCOMPARE(active->encoded().bytes, typed);
            if (frame) {
                const bool fileThere = QFileInfo(path).isFile();
                QCOMPARE(frame->cogWindows().size(), fileThere ? 2 : 1);
                if (fileThere)
                    QCOMPARE(frame->cogWindows().first()->document().encoded().bytes, onDisk);
            }
            QCOMPARE(recoveryFiles().size(), 1);
        } else {
            QVERIFY(!active);
            QCOMPARE(recoveryFiles().size(), 1);
            QVERIFY(run.history().contains(Texts::recoveryKept(1, RecoveryFolder::defaultPath())));
        }
    }

    // Two runs that ended with unsaved text of one file: offered as one cog with both times, the
    // newest goes to the file and the older opens as a new cog.
    void versionsOfOneFileAreOneChoice()
    {
        const QString path = environment_->write(QStringLiteral("door.cog"), "door\r\nend\r\n");
        for (const char* text : {"older ", "newer "}) {
            Run ended;
            ended.prompter.answers.enqueue(Prompter::Answer::Cancel);
            MainWindow* window = ended.start(QStringLiteral("MDI"));
            openCog(*window, path);
            type(window, QString::fromLatin1(text));
            QTRY_VERIFY_WITH_TIMEOUT(!ended.program.recovery().writePending(), WriteTimeoutMs);
            // Apart by more than the file times' grain.
            QTest::qWait(20);
        }
        QCOMPARE(recoveryFiles().size(), 2);

        Run run;
        run.prompter.answers.enqueue(Prompter::Answer::Yes);
        auto* frame = qobject_cast<mdiMain*>(run.start(QStringLiteral("MDI")));
        QCOMPARE(run.prompter.titles(), QStringList{Texts::RecoveryTitle});
        QCOMPARE(run.prompter.asked.first().prompt.count(path), 1);
        QVERIFY(run.prompter.asked.first().prompt.contains(QStringLiteral("2 unsaved versions")));
        QCOMPARE(frame->cogWindows().size(), 2);
        QStringList texts;
        for (frmCog* cog : frame->cogWindows()) {
            QVERIFY(cog->document().Modified());
            texts.append(QString::fromLatin1(cog->document().encoded().bytes)
                + (cog->document().HasOriginal() ? QStringLiteral(" in the file") : QStringLiteral(" new")));
        }
        texts.sort();
        QCOMPARE(texts,
            (QStringList{
                QStringLiteral("newer door\r\nend\r\n in the file"), QStringLiteral("older door\r\nend\r\n new")}));
    }

    // Edits made after the text was last written whole come back from the journal.
    void editsAfterTheLastWholeWriteComeBack()
    {
        const QString path = environment_->write(QStringLiteral("door.cog"), "door\r\nend\r\n");
        {
            Timing slow;
            slow.recoveryPauseMs = 60000;
            slow.recoveryLongestWaitMs = 60000;
            ScriptedPrompter prompter;
            RecordingLauncher launcher;
            Program ended(prompter, launcher, slow);
            ended.settings().SaveMiscNow(Pref::ViewStyle.key, QStringLiteral("MDI"));
            MainWindow* window = ended.Main(QString()).window;
            openCog(*window, path);
            type(window, QStringLiteral("first "));
            QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, WriteTimeoutMs);
            const QString journal = RecoveryFolder::defaultPath() + QLatin1Char('/')
                + recoveryFiles().first().replace(QStringLiteral(".recovery"), QStringLiteral(".journal"));
            const qint64 empty = QFileInfo(journal).size();
            QTest::keyClicks(&window->activeDocument()->text(), QStringLiteral("then "));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(journal).size() > empty, WriteTimeoutMs);
            // The whole text is still the one written before.
            QCOMPARE(recordIn(recoveryFiles().first()).content, QByteArray("first door\r\nend\r\n"));
        }
        Run run;
        run.prompter.answers.enqueue(Prompter::Answer::Yes);
        MainWindow* window = run.start(QStringLiteral("MDI"));
        QCOMPARE(window->activeDocument()->encoded().bytes, QByteArray("first then door\r\nend\r\n"));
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
    // A run ended while it rewrote a hard-linked cog in place: the file is half new, half old. The
    // next start offers the old version the save kept, then the text that was being saved.
    void interruptedSaveOffersBothVersions_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::newRow("MDI, open the old version") << "MDI" << Prompter::Answer::Yes;
        QTest::newRow("MDI, discard it") << "MDI" << Prompter::Answer::No;
        QTest::newRow("MDI, keep it for later") << "MDI" << Prompter::Answer::Cancel;
        QTest::newRow("Classic, open the old version") << "Classic" << Prompter::Answer::Yes;
        QTest::newRow("Classic, discard it") << "Classic" << Prompter::Answer::No;
    }
    void interruptedSaveOffersBothVersions()
    {
        QFETCH(QString, style);
        QFETCH(Prompter::Answer, answer);
        const QByteArray old("door\r\nend\r\n");
        const QString path = environment_->write(QStringLiteral("door.cog"), old);
        {
            Run ended;
            MainWindow* window = ended.start(QStringLiteral("MDI"));
            openCog(*window, path);
            type(window, QStringLiteral("xyz"));
            QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 1, WriteTimeoutMs);
            // As the save leaves things when the run dies half way through its write.
            const auto keeper = ended.program.recovery().folder().keeperOfOldBytes();
            QVERIFY(keeper->keep(path, old));
            environment_->write(QStringLiteral("door.cog"), "xyzdo");
        }
        const auto oldCopies = [] {
            return QDir(RecoveryFolder::defaultPath()).entryList({QStringLiteral("*.old")}, QDir::Files);
        };
        QCOMPARE(oldCopies().size(), 1);

        Run run;
        run.prompter.answers.enqueue(answer);
        run.prompter.answers.enqueue(Prompter::Answer::Cancel); // the unsaved text: kept for later
        MainWindow* window = run.start(style);
        QCOMPARE(run.prompter.asked.first().title, Texts::InterruptedSaveTitle);
        QCOMPARE(run.prompter.asked.first().prompt, Texts::interruptedSavePrompt(path));
        const bool classic = style == QLatin1String("Classic");
        if (answer == Prompter::Answer::Yes) {
            // The Classic window is full: a new instance offers the unsaved text.
            QCOMPARE(run.prompter.asked.size(), classic ? 1 : 2);
            QCOMPARE(run.launcher.starts.size(), classic ? 1 : 0);
            CogDocument* document = window->activeDocument();
            QVERIFY(document);
            QVERIFY(!document->HasOriginal());
            QVERIFY(document->Modified());
            QCOMPARE(document->encoded().bytes, old);
            // Its text is this run's own recovery file now.
            QVERIFY(oldCopies().isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(recoveryFiles().size(), 2, WriteTimeoutMs);
        } else {
            QCOMPARE(run.prompter.asked.size(), 2);
            QCOMPARE(run.prompter.asked.at(1).title, Texts::RecoveryTitle);
            QVERIFY(!window->activeDocument() || !window->activeDocument()->Modified());
            QCOMPARE(oldCopies().size(), answer == Prompter::Answer::Cancel ? 1 : 0);
            if (answer == Prompter::Answer::Cancel)
                QVERIFY(run.history().contains(Texts::interruptedSavesKept(1, RecoveryFolder::defaultPath())));
        }
        QCOMPARE(recordIn(recoveryFiles().last()).content, QByteArray("xyzdoor\r\nend\r\n"));
        QCOMPARE(TestEnvironment::read(path), QByteArray("xyzdo"));
    }

    // Save rewrites a hard-linked cog in place only once its old bytes are kept in the recovery
    // folder, the text being saved written there before: when the old bytes cannot be kept (here
    // a folder holds the name of their temporary file), the file is not touched and the user is
    // told. Once the file holds the text, neither is left.
    void saveInPlaceNeedsTheOldVersionKept()
    {
        const QByteArray old("door\r\nend\r\n");
        const QString path = environment_->write(QStringLiteral("door.cog"), old);
        QVERIFY(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(environment_->file(QStringLiteral("door-link.cog"))).constData())
            == 0);
        Run run;
        run.program.settings().SaveMiscNow(Pref::ErrorStyle.key, QStringLiteral("StatusBar"));
        MainWindow* window = run.start(QStringLiteral("MDI"));
        const QDir folder(RecoveryFolder::defaultPath());
        const QStringList locks = folder.entryList({QStringLiteral("*.lock")}, QDir::Files);
        QCOMPARE(locks.size(), 1);
        const QString blocker = locks.first().chopped(5) + QStringLiteral("-save-0.tmp");
        QVERIFY(folder.mkdir(blocker));
        openCog(*window, path);
        type(window, QStringLiteral("xyz"));
        QVERIFY(recoveryFiles().isEmpty());

        trigger(*window, QStringLiteral("mnuFileSave"));
        QCOMPARE(TestEnvironment::read(path), old);
        QVERIFY(window->activeDocument()->Modified());
        QVERIFY(run.history().contains(Texts::ErrKeepingOldVersion));
        QCOMPARE(recoveryFiles().size(), 1);
        QCOMPARE(recordIn(recoveryFiles().first()).content, QByteArray("xyzdoor\r\nend\r\n"));

        QVERIFY(folder.rmdir(blocker));
        trigger(*window, QStringLiteral("mnuFileSave"));
        QCOMPARE(TestEnvironment::read(path), QByteArray("xyzdoor\r\nend\r\n"));
        QVERIFY(!window->activeDocument()->Modified());
        QVERIFY(recoveryFiles().isEmpty());
        QVERIFY(
            folder.entryList({QStringLiteral("*.old"), QStringLiteral("*.tmp")}, QDir::Files | QDir::Dirs).isEmpty());
    }

    // A process killed while it saves a large hard-linked cog in place leaves the file whole, old
    // or new, or the file's old version in the recovery folder; the next start offers it.
    void killDuringSaveInPlaceLeavesTheOldVersion()
    {
        constexpr int Megabytes = 32;
        const QByteArray firstLine = QByteArray(62, 'Z') + "\r\n";
        const QString path = environment_->write(
            QStringLiteral("big.cog"), firstLine.repeated(Megabytes * 1024 * 1024 / firstLine.size()));
        QVERIFY(::link(QFile::encodeName(path).constData(),
                    QFile::encodeName(environment_->file(QStringLiteral("big-link.cog"))).constData())
            == 0);
        QDir folder(RecoveryFolder::defaultPath());
        const auto oldCopies = [&folder] { return folder.entryList({QStringLiteral("*.old")}, QDir::Files); };
        // Whole lines of one letter, as the writer saves them; '\0' when the bytes are not.
        const auto letterOf = [](const QByteArray& bytes) {
            const char letter = bytes.isEmpty() ? '\0' : bytes.front();
            const QByteArray line = QByteArray(62, letter) + "\r\n";
            return !bytes.isEmpty() && bytes == line.repeated(bytes.size() / line.size()) ? letter : '\0';
        };
        // Kills a writer once its save has begun to write over the file; the file's old bytes when
        // it is left neither version, nothing when it is whole.
        const auto killDuringSave = [&]() -> std::optional<QByteArray> {
            // From an earlier kill that left the file whole: a start would remove it.
            for (const QString& name : oldCopies())
                folder.remove(name);
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedChannels);
            writer.start(
                QStringLiteral(STORE_WRITER), {QStringLiteral("cog-in-place"), path, QString::number(Megabytes)});
            if (!writer.waitForStarted())
                return QByteArray();
            const char before = firstByteOf(path);
            const QDeadlineTimer deadline(60000);
            while (firstByteOf(path) == before && !deadline.hasExpired() && writer.state() == QProcess::Running)
                QThread::usleep(100);
            writer.kill();
            writer.waitForFinished();
            const QByteArray file = TestEnvironment::read(path);
            if (letterOf(file) != '\0')
                return std::nullopt;
            const QStringList copies = oldCopies();
            RecoveryRecord record;
            if (copies.size() != 1
                || !RecoveryFolder::decode(TestEnvironment::read(folder.filePath(copies.first())), record)
                || record.path != path || letterOf(record.content) == '\0' || record.content.size() != file.size())
                return QByteArray(); // no whole old version kept: the fault
            return record.content;
        };
        const int kills = 16;
        int halfWritten = 0;
        QByteArray kept;
        for (int kill = 0; kill < kills; ++kill) {
            const auto old = killDuringSave();
            if (!old)
                continue;
            QVERIFY2(!old->isEmpty(), "a file left neither version without its old version kept");
            ++halfWritten;
            // Put back, as the user would: the next save starts from a whole file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*old) == old->size());
        }
        qInfo("%d of %d kills left the file neither version, each with its old version kept", halfWritten, kills);
        // A kill that leaves the file neither version, its copy for the next start to offer.
        for (int kill = 0; kill < kills && kept.isEmpty(); ++kill) {
            const auto old = killDuringSave();
            QVERIFY2(!old || !old->isEmpty(), "a file left neither version without its old version kept");
            if (old)
                kept = *old;
        }
        if (kept.isEmpty())
            QSKIP("no kill fell within the write of the file itself");

        Run run;
        run.prompter.answers.enqueue(Prompter::Answer::Yes);
        MainWindow* window = run.start(QStringLiteral("MDI"));
        QCOMPARE(run.prompter.asked.size(), 1);
        QCOMPARE(run.prompter.asked.first().prompt, Texts::interruptedSavePrompt(path));
        QVERIFY(window->activeDocument());
        QCOMPARE(window->activeDocument()->encoded().bytes, kept);
    }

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

    // The real program on a real X server (typing reaches an offscreen program by no honest road)
    // ends abruptly just after typing. Killed, it loses nothing typed more than half a second
    // before; told to end, or left by its X server, it writes everything first.
    void abruptEndLosesNothingTyped_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("killed half a second after typing") << QStringLiteral("SIGKILL");
        QTest::newRow("SIGTERM at once") << QStringLiteral("SIGTERM");
        QTest::newRow("SIGHUP at once") << QStringLiteral("SIGHUP");
        QTest::newRow("X server gone at once") << QStringLiteral("X server gone");
    }
    void abruptEndLosesNothingTyped()
    {
        QFETCH(QString, end);
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("Xvfb and xdotool are needed (scripts/setup.sh installs them)");
        QProcess server;
        server.start(xvfb,
            // Without -noreset the server resets when the killed program, its last client, goes,
            // and refuses the next program while it does.
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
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
        // Longer than the first write's delay, so that its end reaches the disk only through the
        // journal or the last write.
        const QString typed = QStringLiteral("typed for a while ");
        xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), typed});
        const QByteArray expected = typed.toLatin1() + "door\r\nend\r\n";
        if (end == QLatin1String("SIGKILL")) {
            QTest::qWait(500);
            first.kill();
        } else if (end == QLatin1String("X server gone")) {
            QTest::qWait(50);
            server.kill();
        } else {
            QTest::qWait(50);
            ::kill(pid_t(first.processId()), end == QLatin1String("SIGTERM") ? SIGTERM : SIGHUP);
        }
        QVERIFY(first.waitForFinished(20000));
        QVERIFY(first.exitStatus() == QProcess::CrashExit || end == QLatin1String("X server gone"));

        if (end != QLatin1String("SIGKILL")) {
            RecoveryFolder folder;
            QVERIFY(folder.open());
            const auto left = folder.claimLeftBehind();
            QCOMPARE(left.size(), 1);
            QCOMPARE(fileBytesOf(left.first().record.text().utf8).bytes, expected);
            server.kill();
            server.waitForFinished();
            return;
        }

        QCOMPARE(recoveryFiles().size(), 1);
        const QString left = recoveryFiles().first();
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
        QTRY_COMPARE_WITH_TIMEOUT(TestEnvironment::read(path), expected, 20000);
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
