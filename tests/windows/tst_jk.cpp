/*
 * Checks the Tools > JK command from the MDI and Classic main windows in a scripted WindowTest
 * environment. That environment holds the settings, a prompter that answers dialogs from queues
 * and records what was asked, and a launcher that records each start and takes its outcome from
 * succeed. Each test calls start first, then sets preferences and opens and edits cogs through the
 * private helpers. It then triggers mnuToolsJK by name and checks the file bytes, the history, the
 * status text, the dialogs asked and the starts recorded.
 */
#include "WindowTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/frmCog.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QMdiArea>
#include <QtTest>

// Starting JK from both main windows, after the saves the settings ask for.
class TestJK : public QObject {
    Q_OBJECT
private slots:
    // Dropping the WindowTest after each function or data row means the next row's start builds
    // its window and environment afresh.
    void cleanup() { test_.reset(); }

    void locationUnknown_data() { addStyleRows(); }
    void locationUnknown()
    {
        QFETCH(QString, style);
        start(style);
        test_->set(Pref::MDIJKSave.key, QStringLiteral("All"));
        test_->set(Pref::ClassicJKSave.key, QStringLiteral("Save"));
        const QString path = test_->environment.write(QStringLiteral("a.cog"), "old");
        edit(open(path));
        // No JK program is set here, so the command stops before any save even though both save
        // settings ask for one: the cog still reads "old" and nothing is started.
        trigger("mnuToolsJK");
        QCOMPARE(test_->history().last(), QStringLiteral("JK's location unknown;  Set in options."));
        QVERIFY(test_->launcher.starts.isEmpty());
        QCOMPARE(TestEnvironment::read(path), QByteArray("old"));
    }

    void existenceCheck_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("error");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s, a program", style) << style << "JK.EXE" << false;
            QTest::addRow("%s, a path with blanks", style) << style << "Jedi Knight/JKPatch" << false;
            QTest::addRow("%s, no such file", style) << style << "missing/JK.EXE" << true;
            // An empty program stands for the environment folder itself, which can never pass the
            // check.
            QTest::addRow("%s, a folder", style) << style << "" << true;
        }
    }
    void existenceCheck()
    {
        QFETCH(QString, style);
        QFETCH(QString, program);
        QFETCH(bool, error);
        start(style);
        // The folder is the default path, kept as is for the empty-program row. A named program
        // becomes a path in the environment, and only rows expected to pass get a file written
        // there.
        QString path = test_->environment.folder();
        if (!program.isEmpty()) {
            path = test_->environment.file(program);
            if (!error)
                test_->environment.write(program, "MZ");
        }
        test_->set(Pref::JK.key, path);
        // Errors in a box, so that the error and the status after it both show.
        test_->set(Pref::ErrorStyle.key, QStringLiteral("MessageBox"));
        // Each failing row raises one message box, and this queued Ok answers it.
        if (error)
            test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        test_->launcher.succeed = !error;
        trigger("mnuToolsJK");
        QStringList errors;
        for (const ScriptedPrompter::Asked& asked : std::as_const(test_->prompter.asked))
            errors.append(asked.prompt);
        // For example, the "missing/JK.EXE" row expects exactly one box reading the family prefix
        // plus "loading JK.", and a status of programMissing(path).
        QCOMPARE(errors, error ? QStringList{Texts::FamilyPrefix + QStringLiteral("loading JK.")} : QStringList());
        // The start says how it went, and why not.
        const QString why = program.isEmpty() ? Texts::programIsFolder(path) : Texts::programMissing(path);
        QCOMPARE(main_->statusText(), error ? why : Texts::programStarted(path));
        QVERIFY(test_->prompter.unexpected.isEmpty());
        // The game is started whatever the check found, with no arguments.
        QCOMPARE(test_->launcher.starts.size(), 1);
        QCOMPARE(test_->launcher.starts.first().program, path);
        QVERIFY(test_->launcher.starts.first().arguments.isEmpty());
    }

    // MDIJKSave is matched case-sensitively. "all" and an absent value save nothing, "Current"
    // saves only the second cog (the last one opened), and "All" saves both.
    void frameSaves_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("firstSaved");
        QTest::addColumn<bool>("secondSaved");
        QTest::newRow("None") << "None" << false << false;
        QTest::newRow("absent") << "" << false << false;
        QTest::newRow("other case") << "all" << false << false;
        QTest::newRow("Current") << "Current" << false << true;
        QTest::newRow("All") << "All" << true << true;
    }
    void frameSaves()
    {
        QFETCH(QString, choice);
        QFETCH(bool, firstSaved);
        QFETCH(bool, secondSaved);
        start(QStringLiteral("MDI"));
        useProgram();
        test_->set(Pref::MDIJKSave.key, choice);
        const QString first = test_->environment.write(QStringLiteral("first.cog"), "old");
        const QString second = test_->environment.write(QStringLiteral("second.cog"), "old");
        edit(open(first));
        edit(open(second));
        trigger("mnuToolsJK");
        // Each edit puts "new" before "old", so a saved file reads "newold" and an unsaved one
        // still reads "old". No dialog is asked, because both cogs already have paths.
        QCOMPARE(TestEnvironment::read(first), firstSaved ? QByteArray("newold") : QByteArray("old"));
        QCOMPARE(TestEnvironment::read(second), secondSaved ? QByteArray("newold") : QByteArray("old"));
        QCOMPARE(test_->launcher.starts.size(), 1);
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    // A cog that was never saved has no path, so saving it goes through the save dialog. The
    // queued name answers that dialog, and an empty name cancels it.
    void frameSavesNeverSavedCogThroughDialog_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("saved") << "new.cog";
        QTest::newRow("cancelled") << "";
    }
    void frameSavesNeverSavedCogThroughDialog()
    {
        QFETCH(QString, answer);
        start(QStringLiteral("MDI"));
        useProgram();
        test_->set(Pref::MDIJKSave.key, QStringLiteral("Current"));
        trigger("mnuFileNew");
        QTest::keyClicks(&main_->activeDocument()->text(), QStringLiteral("symbols"));
        const QString target = answer.isEmpty() ? QString() : test_->environment.file(answer);
        test_->prompter.saveFiles.enqueue(target);
        trigger("mnuToolsJK");
        // Exactly one save dialog is asked, and the game starts whether it was answered or
        // cancelled.
        QCOMPARE(test_->prompter.kinds(), QStringList{QStringLiteral("save")});
        if (!target.isEmpty())
            QCOMPARE(TestEnvironment::read(target), QByteArray("symbols"));
        QCOMPARE(test_->launcher.starts.size(), 1);
    }

    // With no cog window open, "All" has nothing to save, so the game starts without any dialog.
    void frameWithoutCogWindowStartsTheGame()
    {
        start(QStringLiteral("MDI"));
        useProgram();
        test_->set(Pref::MDIJKSave.key, QStringLiteral("All"));
        QCOMPARE(qobject_cast<mdiMain*>(main_.data())->GetNumChildren(), 0);
        trigger("mnuToolsJK");
        QVERIFY(test_->prompter.asked.isEmpty());
        QCOMPARE(test_->launcher.starts.size(), 1);
    }

    // ClassicJKSave saves only on exactly "Save"; a lower-case or absent value leaves the cog
    // modified.
    void classicSave_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Save") << "Save" << true;
        QTest::newRow("None") << "None" << false;
        QTest::newRow("absent") << "" << false;
        QTest::newRow("other case") << "save" << false;
    }
    void classicSave()
    {
        QFETCH(QString, choice);
        QFETCH(bool, saved);
        start(QStringLiteral("Classic"));
        useProgram();
        test_->set(Pref::ClassicJKSave.key, choice);
        const QString path = test_->environment.write(QStringLiteral("a.cog"), "old");
        CogDocument* document = open(path);
        edit(document);
        // The start is made to fail so that, after the save, the report of a failed start can be
        // checked too.
        test_->launcher.succeed = false;
        trigger("mnuToolsJK");
        QCOMPARE(TestEnvironment::read(path), saved ? QByteArray("newold") : QByteArray("old"));
        QCOMPARE(document->Modified(), !saved);
        QCOMPARE(test_->launcher.starts.size(), 1);
        // A failed start is reported, with what the file tells of why.
        const QString program = test_->launcher.starts.first().program;
        QCOMPARE(test_->history().last(), Texts::programNotExecutable(program));
        QCOMPARE(main_->statusText(), Texts::programNotExecutable(program));
    }

private:
    // Errors go to the status bar for every test; existenceCheck switches them back to boxes after
    // calling this.
    void start(const QString& style)
    {
        test_ = std::make_unique<WindowTest>();
        test_->showErrorsInStatusBar();
        main_ = test_->start(style);
        QVERIFY(main_);
    }

    // JK set to a program that exists.
    void useProgram() { test_->set(Pref::JK.key, test_->environment.write(QStringLiteral("JK.EXE"), "MZ")); }

    // Passes the object name to the shared ::trigger along with the current main window.
    void trigger(const char* name) { ::trigger(*main_, QLatin1String(name)); }

    CogDocument* open(const QString& path) { return openCog(*main_, path); }

    // Putting the caret at position 0 first makes the typed "new" land before the existing text,
    // so "old" becomes "newold" and the document is marked modified.
    void edit(CogDocument* document)
    {
        document->text().select(0, 0);
        QTest::keyClicks(&document->text(), QStringLiteral("new"));
    }

    std::unique_ptr<WindowTest> test_;
    // A QPointer, so it reads null once the window it points to is destroyed.
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestJK)
#include "tst_jk.moc"
