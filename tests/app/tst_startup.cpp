/*
 * Runs the program's start-up through TestProgram, which init makes fresh for each test function
 * and data row. Preferences are put in the store with set, then program.Main is called with a
 * command line, and the returned window or exit code is checked against those preferences. Some
 * cases start the built executable with QProcess instead. They point XDG_CONFIG_HOME at the folder
 * of the store's file and use the offscreen platform, then look at its exit code, its output, or
 * what it writes to the store.
 */
#include "TestProgram.h"

#include "core/CommandLine.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/frmCog.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QMenu>
#include <QProcess>
#include <QtTest>

// Start-up: which window the stored view style shows and what it does with the command line.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init() { test_ = std::make_unique<TestProgram>(); }
    void cleanup() { test_.reset(); }

    void emptyStoreShowsFrame()
    {
        // With an empty store, Main gives a visible frame titled with the program title and no cog
        // window. Caution is checked, while on-top and clear-on-keypress are not.
        const auto started = test_->program.Main(QString());
        auto* frame = qobject_cast<mdiMain*>(started.window);
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->windowTitle(), Texts::ProgramTitle);
        QCOMPARE(frame->cogWindows().size(), 0);
        QVERIFY(frame->cautionChecked());
        QVERIFY(!frame->onTopChecked());
        QVERIFY(!frame->clearOnKeypressChecked());
    }

    void classicStyleShowsClassicWindow()
    {
        test_->set(Pref::ViewStyle.key, QStringLiteral("Classic"));
        test_->set(Pref::Multi.key, QStringLiteral("1"));
        auto* classic = qobject_cast<frmMain*>(test_->program.Main(QString()).window);
        QVERIFY(classic);
        QCOMPARE(classic->windowTitle(), QStringLiteral("Untitled.cog - 1"));
    }

    void unknownStyleShowsNothing()
    {
        test_->set(Pref::ViewStyle.key, QStringLiteral("mdi"));
        const auto started = test_->program.Main(QString());
        // "MDI" opens the frame in the several-cogs rows, while "mdi" gives no window, a non-zero
        // exit code and neither main window, so the style name must match in case.
        QVERIFY(!started.window);
        QVERIFY(started.exitCode != 0);
        QVERIFY(!test_->program.mainWindows().frame());
        QVERIFY(!test_->program.mainWindows().classic());
    }

    void unknownStyleNamesItOnStandardError()
    {
        test_->set(Pref::ViewStyle.key, QStringLiteral("Tabs"));
        QProcess mirlet;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // XDG_CONFIG_HOME is set to the folder holding the store's file, so the child process is
        // expected to read the "Tabs" style set above.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(SettingsStore::fileName()).absolutePath());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        mirlet.setProcessEnvironment(environment);
        mirlet.start(QStringLiteral(MIRLET_EXECUTABLE), {});
        // waitForFinished gives the process 20 seconds, and the error must name the bad value in
        // double quotes on standard error.
        QVERIFY(mirlet.waitForFinished(20000));
        QVERIFY(mirlet.exitCode() != 0);
        QVERIFY(mirlet.readAllStandardError().contains("\"Tabs\""));
    }

    void helpAndVersionAnswerAlone_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("version") << "--version" << QByteArray("mirlet ");
        QTest::newRow("help") << "--help" << QByteArray("Usage: mirlet [file.cog]");
    }
    void helpAndVersionAnswerAlone()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, expected);
        QProcess mirlet;
        // No settings environment is passed here. The option alone must give exit code 0 and
        // stdout starting with the expected text.
        mirlet.start(QStringLiteral(MIRLET_EXECUTABLE), {option});
        QVERIFY(mirlet.waitForFinished(20000));
        QCOMPARE(mirlet.exitCode(), 0);
        QVERIFY(mirlet.readAllStandardOutput().startsWith(expected));
    }

    void frameOpensCommandLineAndKeepsQuotesInRecent()
    {
        // The path contains spaces, and the command line wraps it in Texts::Quote.
        const QString path = test_->environment.write(QStringLiteral("my cogs/door one.cog"), "door\r\n");
        test_->set(Pref::MDIStartup.key, QStringLiteral("NewCog"));
        const QString quoted = Texts::Quote + path + Texts::Quote;
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(quoted).window);
        QVERIFY(frame);
        // MDIStartup is NewCog, yet only the file from the command line opens, so the startup cog
        // is not added when a file is given.
        QCOMPARE(frame->cogWindows().size(), 1);
        QCOMPARE(frame->activeCog()->document().LocalFile(), path);
        // The recent list and GetCommand keep the quoted text exactly as given, while the document
        // holds the unquoted path.
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), quoted);
        QCOMPARE(test_->program.GetCommand(), quoted);
    }

    // "mirlet a.cog b.cog": both open, in the frame as two cog windows, in Classic one each.
    void severalCogsOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "MDI";
        QTest::newRow("Classic") << "Classic";
    }
    void severalCogsOnTheCommandLine()
    {
        QFETCH(QString, style);
        test_->set(Pref::ViewStyle.key, style);
        const QString a = test_->environment.write(QStringLiteral("a.cog"), "a");
        const QString b = test_->environment.write(QStringLiteral("b.cog"), "b");
        // cogPaths resolves the bare names against the environment's folder, giving the absolute
        // paths a and b that are compared below.
        const QStringList commands =
            CommandLine::cogPaths({QStringLiteral("a.cog"), QStringLiteral("b.cog")}, test_->environment.folder());
        MainWindow* window = test_->program.Main(commands).window;
        QVERIFY(window);
        if (auto* frame = qobject_cast<mdiMain*>(window)) {
            QCOMPARE(frame->cogWindows().size(), 2);
            // The recent list is newest first: a opens first and b last, so b sits at index 0 and
            // a at index 1.
            QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), b);
            QCOMPARE(test_->settings().GetMisc(Pref::recentFile(1).key), a);
        } else {
            // Classic opens the first cog in its own window and hands each further one to the
            // launcher, giving one start whose only argument is b.
            QCOMPARE(window->activeDocument()->LocalFile(), a);
            QCOMPARE(test_->launcher.starts.size(), 1);
            QCOMPARE(test_->launcher.starts.first().arguments, QStringList{b});
        }
    }

    // The toolkit takes no option from the command line: all of it is a cog's path, which the
    // program reports as missing and keeps in the recent list, absolute.
    void toolkitOptionsAreCogPaths()
    {
        QProcess mirlet;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(SettingsStore::fileName()).absolutePath());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        mirlet.setProcessEnvironment(environment);
        mirlet.setWorkingDirectory(test_->environment.folder());
        // "-platform x" must not be taken as a toolkit option. Both words are joined with a space
        // into one path relative to the working folder.
        mirlet.start(QStringLiteral(MIRLET_EXECUTABLE), {QStringLiteral("-platform"), QStringLiteral("x")});
        const QString expected = test_->environment.folder() + QStringLiteral("/-platform x");
        // The child writes the store at its own pace, so the store is polled for up to 20000 ms.
        // The process must still be running afterwards and is then killed.
        QTRY_COMPARE_WITH_TIMEOUT(SettingsStore().GetMisc(Pref::recentFile(0).key), expected, 20000);
        QCOMPARE(mirlet.state(), QProcess::Running);
        mirlet.kill();
        mirlet.waitForFinished();
    }

    void frameStartupPreference()
    {
        test_->set(Pref::MDIStartup.key, QStringLiteral("NewCog"));
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QCOMPARE(frame->cogWindows().size(), 1);
        // The NewCog preference opens one untitled cog, numbered from 0 in its file name.
        QCOMPARE(frame->activeCog()->windowTitle(), QStringLiteral("Untitled(0).cog - 1"));
    }

    void frameUnreadableCommandLine()
    {
        test_->set(Pref::MDIStartup.key, QStringLiteral("NewCog"));
        test_->set(Pref::ErrorStyle.key, QStringLiteral("StatusBar"));
        const QString missing = test_->environment.file(QStringLiteral("missing.cog"));
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(missing).window);
        // With a missing file, no cog window opens even though NewCog is set. The status bar shows
        // the loading error behind Texts::FamilyPrefix, and the path still enters the recent list.
        QCOMPARE(frame->cogWindows().size(), 0);
        QCOMPARE(frame->statusText(), Texts::FamilyPrefix + Texts::errLoading(missing));
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), missing);
    }

    void classicOpensCommandLineWithoutRecent()
    {
        test_->set(Pref::ViewStyle.key, QStringLiteral("Classic"));
        test_->set(Pref::ClassicStartup.key, QStringLiteral("NewCog"));
        const QString path = test_->environment.write(QStringLiteral("a.cog"), "x");
        auto* classic = qobject_cast<frmMain*>(test_->program.Main(path).window);
        QCOMPARE(classic->document().LocalFile(), path);
        QCOMPARE(classic->statusText(), Texts::opened(path));
        // Classic leaves the recent list empty, and its history holds no Texts::NewCog entry,
        // although ClassicStartup asks for one.
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), QString());
        QVERIFY(!test_->history().contains(Texts::NewCog));
    }

    void frameTitleFromSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::newRow("absent") << ""
                                << "Mirlet2";
        // A title of one blank falls back to "Mirlet2" like an absent one, while a 10000-character
        // title is kept whole.
        QTest::newRow("one blank") << " "
                                   << "Mirlet2";
        QTest::newRow("word") << "Cog Shop"
                              << "Cog Shop";
        QTest::newRow("very long") << QString(10000, QLatin1Char('x')) << QString(10000, QLatin1Char('x'));
    }
    void frameTitleFromSettings()
    {
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        test_->set(Pref::MDIWindowTitle.key, stored);
        QCOMPARE(test_->program.Main(QString()).window->windowTitle(), caption);
    }

    void malformedSettingsStillStart()
    {
        // Every value is malformed for its key: a colour word, a size in letters, "no" and "True"
        // for flags, and letters for a width.
        test_->set(Pref::MDIColor.key, QStringLiteral("blue"));
        test_->set(Pref::FontS.key, QStringLiteral("1"));
        test_->set(Pref::FontSize.key, QStringLiteral("big"));
        test_->set(Pref::Trim.key, QStringLiteral("1"));
        test_->set(Pref::Caution.key, QStringLiteral("no"));
        test_->set(Pref::OnTop.key, QStringLiteral("True"));
        test_->settings().write(QStringLiteral("mdiMain"), QStringLiteral("Width"), QStringLiteral("abc"));
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QVERIFY(frame);
        // The unreadable flags leave Caution checked and OnTop unchecked, the same as with an
        // empty store.
        QVERIFY(frame->cautionChecked());
        QVERIFY(!frame->onTopChecked());
        frame->mnuFileNew_Click();
        QCOMPARE(frame->activeCog()->windowTitle(), QStringLiteral("Untitled(0).cog - 1"));
        // A key press in the new cog's text marks it modified, so the frame still works after the
        // bad settings.
        QTest::keyClick(frame->activeCog()->txtMain, Qt::Key_A);
        QCOMPARE(frame->activeCog()->windowTitle(), QStringLiteral("... [modified] - 1"));
    }

private:
    std::unique_ptr<TestProgram> test_;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
