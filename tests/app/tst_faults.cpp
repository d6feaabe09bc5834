#include "TestProgram.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "toolwindows/frmOptions.h"
#include "windows/MainWindow.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A disk that takes no file beyond a size, for this process: a write past it fails with EFBIG
// (SIGXFSZ is ignored so that the write reports it). The old limit returns afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

QByteArray garbage(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

}

// Faults from outside the program: a full disk, a cog's file taken away, a spoilt or unwritable
// settings store, and a second instance writing the store at the same moment.
class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test_.reset(); }

    void diskFillsDuringSave_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("command");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s, Save", style) << style << "mnuFileSave";
            QTest::addRow("%s, Save As", style) << style << "mnuFileSaveAs";
        }
    }
    void diskFillsDuringSave()
    {
        QFETCH(QString, style);
        QFETCH(QString, command);
        start(style);
        const QByteArray original = TestData::bytes(QStringLiteral("cogs/clock.cog"));
        const QString path = test_->environment.write(QStringLiteral("clock.cog"), original);
        CogDocument* cog = open(path);
        cog->text().select(0, 0);
        QTest::keyClicks(&cog->text(), QStringLiteral("# a comment that makes the cog longer than the disk allows"));
        QTest::keyClick(&cog->text(), Qt::Key_Return);
        const QString text = cog->plainText();
        const QString other = test_->environment.file(QStringLiteral("other.cog"));
        test_->prompter.saveFiles.enqueue(other);
        {
            const FileSizeLimit full(rlim_t(original.size()) + 16);
            trigger(command);
        }
        QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("writing to the disk."));
        QCOMPARE(TestEnvironment::read(path), original);
        QVERIFY(!QFile::exists(other));
        QCOMPARE(QDir(test_->environment.folder()).entryList(QDir::Files), QStringList{QStringLiteral("clock.cog")});
        QVERIFY(cog->Modified());
        QCOMPARE(cog->LocalFile(), path);
        QCOMPARE(cog->plainText(), text);
        QVERIFY(caption().contains(Texts::ModifiedMarker));

        // With room on the disk again the same command saves.
        test_->prompter.saveFiles.enqueue(other);
        trigger(command);
        QVERIFY(!cog->Modified());
        QVERIFY(TestEnvironment::read(cog->LocalFile()).startsWith("# a comment"));
    }

    void cogFileTakenAway_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("folder");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s, deleted", style) << style << false;
            QTest::addRow("%s, a folder in its place", style) << style << true;
        }
    }
    void cogFileTakenAway()
    {
        QFETCH(QString, style);
        QFETCH(bool, folder);
        start(style);
        const QString path = test_->environment.write(QStringLiteral("door.cog"), "symbols\r\nend\r\n");
        CogDocument* cog = open(path);
        QTest::keyClicks(&cog->text(), QStringLiteral("# "));
        QVERIFY(QFile::remove(path));
        if (folder)
            QVERIFY(QDir().mkdir(path));

        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        trigger("mnuFileRevert");
        QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("reverting."));
        QCOMPARE(cog->plainText(), QStringLiteral("# symbols\nend\n"));
        QVERIFY(cog->Modified());

        trigger("mnuFileSave");
        if (folder) {
            QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("writing to the disk."));
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(cog->Modified());
        } else {
            QCOMPARE(main_->statusText(), Texts::updated(path));
            QCOMPARE(TestEnvironment::read(path), QByteArray("# symbols\r\nend\r\n"));
            QVERIFY(!cog->Modified());
        }
        QCOMPARE(cog->plainText(), QStringLiteral("# symbols\nend\n"));
    }

    void spoiltSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<rlim_t>("diskLimit");
        QTest::addColumn<QString>("optionsError");
        const QByteArray readable = "[Misc]\nViewStyle=MDI\nErrorStyle=StatusBar\n";
        QByteArray huge = readable + "[Junk]\n";
        for (int i = 0; huge.size() < 10 * 1024 * 1024; ++i)
            huge += "Key" + QByteArray::number(i) + "=" + QByteArray(100, 'x') + "\n";
        const rlim_t noLimit = RLIM_INFINITY;
        QTest::newRow("garbage") << garbage(64 * 1024) << false << noLimit << QString();
        QTest::newRow("empty") << QByteArray() << false << noLimit << QString();
        QTest::newRow("huge") << huge << false << noLimit << QString();
        // Neither readable nor writable: the program runs as on a first start, and as the empty
        // ErrorStyle says, errors are not shown.
        QTest::newRow("a folder in its place") << QByteArray() << true << noLimit << QString();
        // Readable, but the disk is full: not even the store's lock file can be written.
        QTest::newRow("unwritable") << readable << false << rlim_t(16)
                                    << Texts::FamilyPrefix + Texts::ErrWritingRegistry;
    }
    void spoiltSettingsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        QFETCH(rlim_t, diskLimit);
        QFETCH(QString, optionsError);
        test_ = std::make_unique<TestProgram>();
        const QString settings = test_->environment.settingsFile();
        QDir().mkpath(QFileInfo(settings).absolutePath());
        if (folder) {
            QVERIFY(QDir().mkpath(settings));
        } else {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        std::optional<FileSizeLimit> full;
        if (diskLimit != RLIM_INFINITY)
            full.emplace(diskLimit);

        main_ = test_->program.Main(QString()).window;
        QVERIFY(main_);
        QVERIFY(qobject_cast<mdiMain*>(main_));

        // The program works: a cog is made, typed and saved.
        trigger("mnuFileNew");
        QTest::keyClicks(&main_->activeDocument()->text(), QStringLiteral("symbols"));
        const QString cog = test_->environment.file(QStringLiteral("new.cog"));
        test_->prompter.saveFiles.enqueue(cog);
        trigger("mnuFileSave");
        QCOMPARE(TestEnvironment::read(cog), QByteArray("symbols"));

        trigger("mnuToolsOptions");
        frmOptions* options = test_->program.forms().loaded<frmOptions>();
        QVERIFY(options);
        options->radClassic->click();
        options->cmdOk->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool written = !folder && optionsError.isEmpty();
        // A failed Ok keeps the dialog open with the choices made in it.
        QCOMPARE(test_->program.forms().loaded<frmOptions>() == nullptr, written);
        QCOMPARE(test_->settings().GetMisc(Pref::ViewStyle.key),
            written                 ? QStringLiteral("Classic")
                : content.isEmpty() ? QString()
                                    : QStringLiteral("MDI"));
        if (!optionsError.isEmpty()) {
            QCOMPARE(main_->statusText(), optionsError);
            QCOMPARE(TestEnvironment::read(settings), content);
            // With room on the disk again, the next write does not bring the failed one with it.
            full.reset();
            test_->set(Pref::Trim.key, QStringLiteral("30"));
            QCOMPARE(test_->settings().GetMisc(Pref::Trim.key), QStringLiteral("30"));
            QCOMPARE(test_->settings().GetMisc(Pref::ViewStyle.key), QStringLiteral("MDI"));
            QVERIFY(TestEnvironment::read(settings).contains("ViewStyle=MDI"));
        }
        QVERIFY(test_->prompter.unexpected.isEmpty());
    }

    // Two real processes add recent files at the same time, each writing the shared file after
    // every addition as a running program does; the file stays whole and keeps the other keys.
    void twoInstancesAddRecentFiles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "MDI";
        QTest::newRow("Classic") << "Classic";
    }
    void twoInstancesAddRecentFiles()
    {
        QFETCH(QString, style);
        start(style);
        test_->set(Pref::Trim.key, QStringLiteral("33"));
        const int adds = 40;
        const QString folder = QFileInfo(test_->environment.settingsFile()).absolutePath();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess adders[2];
        const QString prefixes[2] = {QStringLiteral("this-"), QStringLiteral("other-")};
        for (int i = 0; i < 2; ++i) {
            adders[i].setProcessEnvironment(environment);
            adders[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            adders[i].start(QStringLiteral(RECENT_ADDER), {folder, prefixes[i], QString::number(adds)});
            QVERIFY(adders[i].waitForReadyRead(60000));
            QCOMPARE(adders[i].readLine().trimmed(), QByteArray("ready"));
        }
        for (QProcess& adder : adders) {
            adder.write("go\n");
            QVERIFY(adder.waitForBytesWritten(10000));
        }
        QSet<QString> added;
        for (int i = 0; i < adds; ++i) {
            added.insert(prefixes[0] + QString::number(i));
            added.insert(prefixes[1] + QString::number(i));
        }
        for (QProcess& adder : adders) {
            QVERIFY(adder.waitForFinished(120000));
            QCOMPARE(adder.exitStatus(), QProcess::NormalExit);
            QCOMPARE(adder.exitCode(), 0);
        }

        // Read from the file alone: a fresh name, so no copy cached in this process answers.
        const QString copy = test_->environment.file(QStringLiteral("settings-copy.ini"));
        QVERIFY(QFile::copy(test_->environment.settingsFile(), copy));
        QSettings store(copy, QSettings::IniFormat);
        QCOMPARE(store.status(), QSettings::NoError);
        QCOMPARE(store.value(QStringLiteral("Misc/Trim")).toString(), QStringLiteral("33"));
        QCOMPARE(store.value(QStringLiteral("Misc/ViewStyle")).toString(), style);
        QSet<QString> listed;
        for (int slot = 0; slot < 10; ++slot) {
            const QString entry = store.value(QStringLiteral("Misc/RecentFile%1").arg(slot)).toString();
            QVERIFY2(
                added.contains(entry), qPrintable(QStringLiteral("RecentFile%1 holds \"%2\"").arg(slot).arg(entry)));
            listed.insert(entry);
        }
        // Each process wrote its last addition at the head at some moment; the later one is there.
        QVERIFY(listed.contains(prefixes[0] + QString::number(adds - 1))
            || listed.contains(prefixes[1] + QString::number(adds - 1)));
        // The window's menu shows the store as it is now.
        main_->UpdateRecent();
        for (int slot = 0; slot < 10; ++slot)
            QVERIFY(main_->mnuFileRecentFile.at(slot)->isVisible());
    }

    // Two instances that write the store again and again: each waits its turn however long the
    // other keeps the store busy, so every write of both is in the file.
    void twoBusyInstancesBothWriteEverything()
    {
        TestEnvironment environment;
        const QString folder = QFileInfo(environment.settingsFile()).absolutePath();
        const int writes = 300;
        const QString prefixes[2] = {QStringLiteral("One"), QStringLiteral("Two")};
        QProcess writers[2];
        for (int i = 0; i < 2; ++i) {
            writers[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writers[i].start(QStringLiteral(STORE_WRITER),
                {QStringLiteral("settings"), folder, prefixes[i], QString::number(writes)});
            QVERIFY(writers[i].waitForReadyRead(60000));
            QCOMPARE(writers[i].readLine().trimmed(), QByteArray("ready"));
        }
        for (QProcess& writer : writers) {
            writer.write("go\n");
            QVERIFY(writer.waitForBytesWritten(10000));
        }
        for (QProcess& writer : writers) {
            QVERIFY(writer.waitForFinished(300000));
            QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer.exitCode(), 0);
        }
        const QString copy = environment.file(QStringLiteral("settings-copy.ini"));
        QVERIFY(QFile::copy(environment.settingsFile(), copy));
        const QSettings store(copy, QSettings::IniFormat);
        for (const QString& prefix : prefixes) {
            for (int i = 0; i < writes; ++i)
                QCOMPARE(store.value(QStringLiteral("Misc/%1%2").arg(prefix).arg(i)).toString(), QString::number(i));
        }
    }

    // Writes killed half way leave their large temporary files; the next start removes those of
    // the settings store, the next save into a cog's folder those of a cog's save. The store and
    // the cogs stay whole.
    void killedWritesLeaveNothingBehind()
    {
        test_ = std::make_unique<TestProgram>();
        test_->showErrorsInStatusBar();
        const QString settings = test_->environment.settingsFile();
        const QString settingsFolder = QFileInfo(settings).absolutePath();
        test_->set(Pref::Trim.key, QStringLiteral("33"));
        const QString cog = test_->environment.write(QStringLiteral("level/kept.cog"), "old");
        const QString cogFolder = QFileInfo(cog).absolutePath();
        const QString bigCog = test_->environment.file(QStringLiteral("level/big.cog"));

        killWhileWriting({QStringLiteral("big-setting"), settingsFolder, QStringLiteral("4")}, settingsFolder,
            QStringLiteral(".Mirlet2-"));
        killWhileWriting(
            {QStringLiteral("big-cog"), bigCog, QStringLiteral("64")}, cogFolder, QStringLiteral(".mirlet-save-"));

        main_ = test_->start(QStringLiteral("MDI"));
        QVERIFY(main_);
        QCOMPARE(QDir(settingsFolder).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{QStringLiteral("Mirlet2.ini")});
        QCOMPARE(test_->settings().GetMisc(Pref::Trim.key), QStringLiteral("33"));

        CogDocument* document = open(cog);
        QVERIFY(document);
        document->text().select(0, 0);
        QTest::keyClicks(&document->text(), QStringLiteral("new "));
        trigger(QStringLiteral("mnuFileSave"));
        QCOMPARE(TestEnvironment::read(cog), QByteArray("new old"));
        QStringList left = QDir(cogFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.removeAll(QStringLiteral("big.cog")); // when one of the killed writer's saves had ended
        QCOMPARE(left, QStringList{QStringLiteral("kept.cog")});
        QVERIFY(test_->prompter.unexpected.isEmpty());
    }

private:
    // Runs the writer and kills it while a temporary file of a name that starts with `prefix` is
    // in `folder`, so that one is left.
    static void killWhileWriting(const QStringList& arguments, const QString& folder, const QString& prefix)
    {
        const QDir dir(folder);
        const QStringList temporaries{prefix + QLatin1Char('*')};
        const auto left = [&] { return !dir.entryList(temporaries, QDir::Files | QDir::Hidden).isEmpty(); };
        // A kill between two saves finds none: the writer runs again then.
        for (int attempt = 0; attempt < 5 && !left(); ++attempt) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedChannels);
            writer.start(QStringLiteral(STORE_WRITER), arguments);
            QVERIFY(writer.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(left(), 60000);
            writer.kill();
            QVERIFY(writer.waitForFinished());
        }
        QVERIFY2(left(), qPrintable(QStringLiteral("no temporary file left in %1").arg(folder)));
    }

    void start(const QString& style)
    {
        test_ = std::make_unique<TestProgram>();
        test_->showErrorsInStatusBar();
        main_ = test_->start(style);
        QVERIFY(main_);
    }

    void trigger(const QString& name) { ::trigger(*main_, name); }

    CogDocument* open(const QString& path) { return openCog(*main_, path); }

    // The caption that shows the cog's state: its cog window's in the frame, the window's own in Classic.
    QString caption() const
    {
        if (auto* frame = qobject_cast<mdiMain*>(main_.data()))
            return frame->activeCog()->windowTitle();
        return main_->windowTitle();
    }

    std::unique_ptr<TestProgram> test_;
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
