/*
 * Starts real processes to check that Parsec, JK and new instances get the program path and each
 * argument unchanged. It also checks that they start in the program's own folder. Tests build
 * ProgramServices directly with a ScriptedPrompter and a DetachedLauncher, point the tools at
 * shell scripts made by writeRecorder, and read back the NUL-separated record each script writes.
 * New instances run this same test executable: main sees RecordVariable set, writes its own argv
 * the same way, and exits before any test runs. init makes the test folder current, so a shell
 * that ran part of a name would create "injected" there, and cleanup fails the test if it did.
 */
#include "ScriptedPrompter.h"
#include "TestActions.h"
#include "TestEnvironment.h"
#include "WindowTest.h"

#include "core/Preferences.h"
#include "core/PrivateFolder.h"
#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/ProcessLauncher.h"
#include "toolwindows/frmOptions.h"
#include "windows/Forms.h"
#include "windows/MainWindow.h"
#include "windows/ProgramServices.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QtTest>

namespace {

// Set while the program starts this test executable as its own new instance: the instance then
// only records its arguments in the file named here and ends.
const char RecordVariable[] = "MIRLET_RECORD_ARGUMENTS";

// The program's path and each argument, every one ended by a NUL byte: no separator a path can hold.
QStringList recorded(const QString& path)
{
    // The record is read whole; every part, the last one included, ends in a NUL.
    QByteArray bytes = TestEnvironment::read(path);
    // Dropping the final NUL keeps split from adding an empty last part: "a\0b\0" becomes "a\0b",
    // which gives ["a", "b"].
    bytes.chop(1);
    QStringList parts;
    for (const QByteArray& part : bytes.split('\0'))
        parts.append(QString::fromLocal8Bit(part));
    return parts;
}

// A small program that records how it was started in "<its path>.arguments", and the folder it
// was started in in "<its path>.folder".
QString writeRecorder(const QString& path)
{
    // The script's folder carries the odd name too, so it must be created first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile script(path);
    // An empty result tells the caller the script could not be written.
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    // pwd -P prints the physical folder, to compare with canonicalPath. The arguments go to a
    // .part file that mv renames, so .arguments appears only when complete, which the QTRY polls
    // rely on.
    script.write("#!/bin/sh\n"
                 "pwd -P > \"$0.folder\"\n"
                 "{ printf '%s\\0' \"$0\"; for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done; } "
                 "> \"$0.part\" && mv \"$0.part\" \"$0.arguments\"\n");
    // Only the owner may read, write and run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}

// Parsec, the game and new instances are started with the program and each argument apart: a path
// holding characters a shell would act on reaches the started program as one unchanged argument.
class TestProcesses : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        environment_ = std::make_unique<TestEnvironment>();
        prompter_ = std::make_unique<ScriptedPrompter>();
        // ProgramServices is given the prompter and the launcher, so it is made after them and
        // reset before them in cleanup.
        program_ = std::make_unique<ProgramServices>(*prompter_, launcher_);
        // Anything a shell ran from the names would land here.
        QDir::setCurrent(environment_->folder());
    }
    void cleanup()
    {
        // Runs before teardown, so a shell injection or an unanswered prompt fails the test that
        // caused it.
        QVERIFY2(!QFile::exists(environment_->file(QStringLiteral("injected"))), "a shell ran part of a name");
        QVERIFY2(prompter_->unexpected.isEmpty(), qPrintable(prompter_->unexpected.join(QLatin1Char(','))));
        program_.reset();
        prompter_.reset();
        environment_.reset();
        // Removes the hand-over file so no later test finds this one's.
        QFile::remove(handOverPath());
    }

    void programFromOptions_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("name");
        // Every name runs for both tools in the MDI style, plus one Classic row per tool with
        // every special character at once.
        for (const char* tool : {"Parsec", "JK"}) {
            for (const auto& [row, name] : names())
                QTest::addRow("%s, %s", tool, row) << "MDI" << tool << name;
            QTest::addRow("%s, Classic, all at once", tool) << "Classic" << tool << allAtOnce();
        }
    }
    void programFromOptions()
    {
        QFETCH(QString, style);
        QFETCH(QString, tool);
        QFETCH(QString, name);
        // For "my cogs  two" this gives "<test folder>/my cogs  two/my cogs  two tool": the odd
        // name is in both folder and file.
        const QString program =
            writeRecorder(environment_->file(name + QStringLiteral("/") + name + QStringLiteral(" tool")));
        QVERIFY(!program.isEmpty());
        start(style);

        // The program is chosen in Options, as a user does.
        ::trigger(*main_, QStringLiteral("mnuToolsOptions"));
        frmOptions* options = program_->forms().loaded<frmOptions>();
        QVERIFY(options);
        // Answers the file dialog that cmdParsec or cmdJK opens.
        prompter_->openFiles.enqueue(program);
        (tool == QLatin1String("Parsec") ? options->cmdParsec : options->cmdJK)->click();
        options->cmdOk->click();
        // The tool's name is the settings key for its program.
        QCOMPARE(program_->settings().GetMisc(tool), program);

        // A cog saved under a name of the same kind, changed again, so the game's launch saves it.
        const QString cogPath = environment_->file(name + QStringLiteral(".cog"));
        CogDocument* cog = typedCog(QStringLiteral("symbols"));
        prompter_->saveFiles.enqueue(cogPath);
        ::trigger(*main_, QStringLiteral("mnuFileSaveAs"));
        QCOMPARE(cog->LocalFile(), cogPath);
        QTest::keyClick(&cog->text(), Qt::Key_Return);
        QTest::keyClicks(&cog->text(), QStringLiteral("end"));
        // Both JK save preferences are set, so whichever one the started style reads makes the
        // launch save the cog.
        program_->settings().SaveMiscNow(Pref::MDIJKSave.key, QStringLiteral("Current"));
        program_->settings().SaveMiscNow(Pref::ClassicJKSave.key, QStringLiteral("Save"));

        ::trigger(
            *main_, tool == QLatin1String("Parsec") ? QStringLiteral("mnuToolsParsec") : QStringLiteral("mnuToolsJK"));
        QCOMPARE(main_->statusText(), Texts::programStarted(program));
        const QString record = program + QStringLiteral(".arguments");
        // The process runs detached, so its record is polled for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
        if (tool == QLatin1String("Parsec")) {
            // Parsec gets the hand-over path as its only argument; the typed lines are joined by
            // CR LF there.
            QCOMPARE(recorded(record), QStringList({program, handOverPath()}));
            QCOMPARE(TestEnvironment::read(handOverPath()), QByteArray("symbols\r\nend"));
        } else {
            // JK gets no argument, and its launch saved the cog with CR LF breaks.
            QCOMPARE(recorded(record), QStringList{program});
            QCOMPARE(TestEnvironment::read(cogPath), QByteArray("symbols\r\nend"));
        }
        // Each starts in its own folder, where it finds its data.
        QCOMPARE(QFile::decodeName(TestEnvironment::read(program + QStringLiteral(".folder"))),
            QFileInfo(program).canonicalPath() + QLatin1Char('\n'));
    }

    // A file that cannot be run is no silent failure: the error names the file and why.
    void fileThatIsNoProgramIsReported_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("marked");
        for (const char* tool : {"Parsec", "JK"}) {
            // A script without the execute bit gives programNotExecutable; bytes marked executable
            // that the system refuses to run give programRefused.
            QTest::addRow("%s, not marked executable", tool) << tool << QByteArray("#!/bin/sh\n") << false << false;
            QTest::addRow("%s, marked but no program", tool) << tool << QByteArray("MZ\x90") << true << true;
        }
    }
    void fileThatIsNoProgramIsReported()
    {
        QFETCH(QString, tool);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, executable);
        QFETCH(bool, marked);
        const QString program = environment_->write(tool + QStringLiteral(".exe"), bytes);
        if (executable)
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        program_->settings().SaveMiscNow(tool, program);
        start(QStringLiteral("MDI"));
        // Errors in a box, so that the error and the status after it both show.
        program_->settings().SaveMiscNow(Pref::ErrorStyle.key, QStringLiteral("MessageBox"));
        prompter_->answers.enqueue(Prompter::Answer::Ok);
        typedCog(QStringLiteral("symbols"));
        ::trigger(
            *main_, tool == QLatin1String("Parsec") ? QStringLiteral("mnuToolsParsec") : QStringLiteral("mnuToolsJK"));
        const QString why = marked ? Texts::programRefused(program) : Texts::programNotExecutable(program);
        // One box only: its prompt is the loading error for that tool, while the history and the
        // status bar hold the reason.
        QCOMPARE(prompter_->asked.size(), 1);
        QCOMPARE(prompter_->asked.first().prompt,
            Texts::FamilyPrefix + QStringLiteral("loading ") + tool + QLatin1Char('.'));
        QCOMPARE(historyOf(*program_).last(), why);
        QCOMPARE(main_->statusText(), why);
    }

    void droppedCogStartsAnInstanceOnIt_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto& [row, name] : names())
            QTest::newRow(row) << name;
    }
    void droppedCogStartsAnInstanceOnIt()
    {
        QFETCH(QString, name);
        start(QStringLiteral("Classic"));
        const QString cog = environment_->write(name + QStringLiteral(".cog"), "symbols\r\nend\r\n");
        const QString record = environment_->file(QStringLiteral("instance.arguments"));
        // The variable is set only around the drop, so the instance started during it inherits it
        // and this process's later starts do not.
        qputenv(RecordVariable, QFile::encodeName(record));
        drop(cog);
        qunsetenv(RecordVariable);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
        // The instance gets this executable's path and the cog path as one unchanged argument.
        QCOMPARE(recorded(record), QStringList({ProgramServices::ownExecutable(), cog}));
    }

    void newInstanceHasNoArguments()
    {
        start(QStringLiteral("Classic"));
        const QString record = environment_->file(QStringLiteral("instance.arguments"));
        qputenv(RecordVariable, QFile::encodeName(record));
        ::trigger(*main_, QStringLiteral("mnuFileNewInstance"));
        qunsetenv(RecordVariable);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
        // A new instance is started with no argument at all.
        QCOMPARE(recorded(record), QStringList{ProgramServices::ownExecutable()});
    }

private:
    // Passed through a shell, each name would be split into words or would run "touch injected".
    static QList<std::pair<const char*, QString>> names()
    {
        return {
            {"blanks", QStringLiteral("my cogs  two")},
            {"quotes", QStringLiteral("it's \"quoted\"")},
            {"semicolon", QStringLiteral("a;touch injected;b")},
            {"command substitution", QStringLiteral("$(touch injected)")},
            {"backquotes", QStringLiteral("`touch injected`")},
            {"ampersand", QStringLiteral("a & touch injected &")},
            {"newline", QStringLiteral("first\ntouch injected")},
            {"all at once", allAtOnce()},
        };
    }
    static QString allAtOnce() { return QStringLiteral("it's \"a\" ; $(touch injected) `touch injected` & x\ny"); }

    static QString handOverPath() { return PrivateFolder::runtime() + QStringLiteral("/Parsec.cog"); }

    // StatusBar is set before the window starts, so errors land where statusText can read them.
    void start(const QString& style)
    {
        program_->settings().SaveMiscNow(Pref::ErrorStyle.key, QStringLiteral("StatusBar"));
        main_ = startMainWindow(*program_, style);
        QVERIFY(main_);
    }

    CogDocument* typedCog(const QString& text)
    {
        // The frame starts with no cog, so File New makes one; Classic types into its own
        // document.
        if (qobject_cast<mdiMain*>(main_))
            ::trigger(*main_, QStringLiteral("mnuFileNew"));
        CogDocument* cog = main_->activeDocument();
        // Types at the caret without clearing first.
        QTest::keyClicks(&cog->text(), text);
        return cog;
    }

    // Only called after start with Classic, whose txtMain receives the drop.
    void drop(const QString& path)
    {
        auto* classic = qobject_cast<frmMain*>(main_.data());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The drag enter is sent before the drop, in the order a real drag delivers them, both to
        // the editor's viewport.
        QCoreApplication::sendEvent(classic->txtMain->viewport(), &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(classic->txtMain->viewport(), &dropped);
    }

    std::unique_ptr<TestEnvironment> environment_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    // Declared before program_, which is given it, so it is destroyed after program_.
    DetachedLauncher launcher_;
    std::unique_ptr<ProgramServices> program_;
    QPointer<MainWindow> main_;
};

int main(int argc, char* argv[])
{
    // Run as a new instance with RecordVariable set: records argv and ends without starting the
    // tests.
    if (const QByteArray record = qgetenv(RecordVariable); !record.isEmpty()) {
        QByteArray arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(argv[i], qsizetype(qstrlen(argv[i]) + 1));
        QSaveFile file(QFile::decodeName(record));
        // QSaveFile commits all at once, so the record appears only when complete. It exits with 0
        // on success and 1 otherwise.
        return file.open(QIODevice::WriteOnly) && file.write(arguments) == arguments.size() && file.commit() ? 0 : 1;
    }
    QApplication application(argc, argv);
    TestProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processes.moc"
