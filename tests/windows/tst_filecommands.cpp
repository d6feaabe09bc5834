/*
 * Tests the file commands through a FileCommandsTest fixture that pairs real files in a test
 * folder with a scripted prompter and a recording display, under either the frame's or the Classic
 * window's rules. Each test builds its own fixture, writes its files, opens or makes cogs, runs
 * one command and then checks the bytes on disk, the cog's state, the status text and history, and
 * what the prompter was asked. The prompter records file dialogs in the same asked list as
 * questions. Rows that differ only by window come from one helper, and rulesOf turns a row's
 * window name into its rules.
 */
#include "FakeFileWindow.h"

#include "core/CogFile.h"
#include "core/Texts.h"

#include <QFile>
#include <QtTest>

namespace {

// Line ends are mixed on purpose: two CRLF lines, one bare LF, and a last line with no ending at
// all, so the byte comparisons below show that open and save keep each line's ending as it was.
const QByteArray Door = "symbols\r\nthing door\r\nend\nlast line";

// Only the exact name "frame" selects the frame's rules; "Classic" and any other name get the
// Classic rules.
const FileRules& rulesOf(const QString& window)
{
    return window == QLatin1String("frame") ? FileRules::frame() : FileRules::classic();
}

// Adds the "window" column with one row per window, for the _data slots of tests whose checks
// branch on that name.
void addWindowRows()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("frame") << "frame";
    QTest::newRow("Classic") << "Classic";
}

}

// The file commands on their own: a bare cog, scripted dialogs, real files; each window's rules.
class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void openPutsTheFileIntoTheCog_data() { addWindowRows(); }
    void openPutsTheFileIntoTheCog()
    {
        QFETCH(QString, window);
        // The fixture is local to the slot, so each row starts with its own folder, prompter and
        // display.
        FileCommandsTest test(rulesOf(window));
        const QString path = test.environment.write(QStringLiteral("door.cog"), Door);
        CogDocument* cog = test.open(path);
        QVERIFY(cog);
        QCOMPARE(cog->encoded().bytes, Door);
        QCOMPARE(cog->LocalFile(), path);
        QVERIFY(cog->HasOriginal());
        QVERIFY(!cog->Modified());
        // The cog's disk record points at the path it was opened from, not only its LocalFile.
        QCOMPARE(cog->disk().path(), path);
        // The two windows word a successful open differently: the frame says loaded, the Classic
        // window says opened.
        QCOMPARE(test.display.statusText, window == QLatin1String("frame") ? Texts::loaded(path) : Texts::opened(path));
    }

    // What cannot be opened makes no cog and says why, naming the file.
    void openFailures_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("over 64 MB, not confirmed") << "large";
        QTest::newRow("over 1 GB, refused unasked") << "huge";
    }
    void openFailures()
    {
        QFETCH(QString, what);
        FileCommandsTest test(FileRules::frame());
        // For the "missing" row nothing is created, so the path names no file.
        QString path = test.environment.file(what);
        if (what == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (what == QLatin1String("large")) {
            QFile large(path);
            // Resize gives the file its size without writing its bytes; 65 MB lies above the 64 MB
            // of the row's name, so Open asks first, and the queued Cancel answers that question.
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(65 * 1024 * 1024));
            test.prompter.answers.enqueue(Prompter::Answer::Cancel);
        } else if (what == QLatin1String("huge")) {
            // Sparse: it takes no room on the disk.
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(CogFile::MaxBytes + 1));
        }
        bool made = false;
        // The factory records whether it ran; it must not, so a failed open never makes a cog, and
        // the callback is never needed.
        const CogDocument* cog = test.files.openInto(
            path,
            [&]() -> CogDocument& {
                made = true;
                return test.newCog();
            },
            [](CogDocument&) {});
        QVERIFY(!cog);
        QVERIFY(!made);
        // A large file fails by the user's answer, so the status says the open was cancelled
        // rather than that loading failed.
        if (what == QLatin1String("large")) {
            QCOMPARE(test.prompter.asked.size(), 1);
            QCOMPARE(test.prompter.asked.first().title, Texts::LargeFileTitle);
            QCOMPARE(test.display.statusText, Texts::OpenCancelled);
        } else {
            // Every other failure ends the status with the loading error and asks nothing, even
            // for the huge file, which is refused without the question a large one gets.
            QVERIFY(test.display.statusText.endsWith(Texts::errLoading(path)));
            QVERIFY(test.prompter.asked.isEmpty());
            // The first history line gives the particular reason before the general loading error.
            if (what == QLatin1String("folder"))
                QCOMPARE(test.display.history.first(), Texts::notRegularFile(path));
            if (what == QLatin1String("huge"))
                QCOMPARE(test.display.history.first(), Texts::tooLarge(path));
        }
    }

    // The frame writes an unchanged cog; the Classic window only says it never changed.
    void saveOfAnUnchangedCog_data() { addWindowRows(); }
    void saveOfAnUnchangedCog()
    {
        QFETCH(QString, window);
        FileCommandsTest test(rulesOf(window));
        const QString path = test.environment.write(QStringLiteral("door.cog"), Door);
        CogDocument* cog = test.open(path);
        // The file is deleted after opening, so it can only exist afterwards if the save really
        // wrote it.
        QVERIFY(QFile::remove(path));
        const bool frame = window == QLatin1String("frame");
        // The frame writes the unchanged cog and so recreates the file; the Classic window
        // refuses, returns false, and the file stays missing.
        QCOMPARE(test.files.saveCog(*cog), frame);
        QCOMPARE(QFile::exists(path), frame);
        QCOMPARE(test.display.statusText, frame ? Texts::updated(path) : Texts::CannotSaveNeverChanged);
    }

    void saveWritesTheTextAndTheCogBecomesSaved()
    {
        FileCommandsTest test(FileRules::classic());
        const QString path = test.environment.write(QStringLiteral("door.cog"), Door);
        CogDocument* cog = test.open(path);
        cog->text().setCursorPosition(1, 0);
        cog->text().replaceSelection(QStringLiteral("# mine\n"));
        QVERIFY(cog->Modified());
        QVERIFY(test.files.saveCog(*cog));
        QCOMPARE(TestEnvironment::read(path), QByteArray("symbols\r\n# mine\r\nthing door\r\nend\nlast line"));
        QVERIFY(!cog->Modified());
        QVERIFY(test.prompter.asked.isEmpty());
    }

    // A character no cog file can hold stops the save before anything is written.
    void unsavableCharacterLeavesTheFile()
    {
        FileCommandsTest test(FileRules::frame());
        const QString path = test.environment.write(QStringLiteral("door.cog"), Door);
        CogDocument* cog = test.open(path);
        cog->text().setCursorPosition(2, 0);
        cog->text().replaceSelection(QStringLiteral("\u2192"));
        // The save fails and the file keeps its old bytes exactly, so the refusal comes before any
        // write.
        QVERIFY(!test.files.saveCog(*cog));
        QCOMPARE(TestEnvironment::read(path), Door);
        QCOMPARE(test.display.statusText, Texts::unsavableCharacter(3, U'\u2192'));
        QVERIFY(cog->Modified());
    }

    // A cog never saved goes through Save As; over an existing file Caution asks first.
    void saveAsOverAnExistingFile_data()
    {
        QTest::addColumn<bool>("caution");
        // Answers are kept as ints in the row and cast back to Prompter::Answer when queued.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("saved");
        QTest::newRow("caution, yes") << true << QList<int>{int(Prompter::Answer::Yes)} << true;
        // No to the overwrite question brings the dialog back; the second queued name is empty,
        // which cancels it.
        QTest::newRow("caution, no, then cancel the dialog") << true << QList<int>{int(Prompter::Answer::No)} << false;
        QTest::newRow("caution, cancel") << true << QList<int>{int(Prompter::Answer::Cancel)} << false;
        // Without Caution nothing is asked, so the answers list is empty and any question would
        // land in unexpected.
        QTest::newRow("no caution") << false << QList<int>{} << true;
    }
    void saveAsOverAnExistingFile()
    {
        QFETCH(bool, caution);
        QFETCH(QList<int>, answers);
        QFETCH(bool, saved);
        FileCommandsTest test(FileRules::frame());
        test.caution = caution;
        const QString existing = test.environment.write(QStringLiteral("other.cog"), "theirs");
        CogDocument& cog = test.newCog();
        cog.text().replaceSelection(QStringLiteral("mine"));
        // Both dialog results are queued up front; rows that save at once leave the empty name
        // unused.
        test.prompter.saveFiles.enqueue(existing);
        // After No the dialog comes again: cancelled then.
        test.prompter.saveFiles.enqueue(QString());
        for (int answer : answers)
            test.prompter.answers.enqueue(Prompter::Answer(answer));
        QCOMPARE(test.files.saveCog(cog), saved);
        QCOMPARE(TestEnvironment::read(existing), saved ? QByteArray("mine") : QByteArray("theirs"));
        QCOMPARE(cog.HasOriginal(), saved);
        // A cog that was not saved has no local file yet.
        QCOMPARE(cog.LocalFile(), saved ? existing : QString());
        QCOMPARE(test.display.statusText, saved ? Texts::cogSavedAs(existing) : Texts::SaveCancelled);
        QVERIFY(test.prompter.unexpected.isEmpty());
    }

    // A name typed without an extension saves as a cog: Caution asks about that file, and a file of
    // the bare name is neither asked about nor touched. A name with an extension stays as typed.
    void saveAsAddsTheCogExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("asked");
        QTest::newRow("no extension, the cog exists") << "door2"
                                                      << "door2.cog" << true;
        QTest::newRow("no extension, a file of the bare name exists") << "lift"
                                                                      << "lift.cog" << false;
        QTest::newRow("another extension") << "notes.txt"
                                           << "notes.txt" << false;
    }
    void saveAsAddsTheCogExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(bool, asked);
        FileCommandsTest test(FileRules::frame());
        test.caution = true;
        // Two files exist beforehand: the cog door2.cog, and lift, which has no extension.
        const QString door2 = test.environment.write(QStringLiteral("door2.cog"), "theirs");
        const QString lift = test.environment.write(QStringLiteral("lift"), "not a cog");
        CogDocument& cog = test.newCog();
        cog.text().replaceSelection(QStringLiteral("mine"));
        test.prompter.saveFiles.enqueue(test.environment.file(typed));
        if (asked)
            test.prompter.answers.enqueue(Prompter::Answer::Yes);
        // Typed "lift" saves as lift.cog; Caution asks nothing because lift.cog does not exist,
        // and the bare file lift keeps its text.
        QVERIFY(test.files.saveCogAs(cog));
        const QString path = test.environment.file(saved);
        QCOMPARE(TestEnvironment::read(path), QByteArray("mine"));
        QCOMPARE(cog.LocalFile(), path);
        QCOMPARE(test.display.statusText, Texts::cogSavedAs(path));
        QCOMPARE(test.prompter.kinds().contains(QStringLiteral("ask")), asked);
        QCOMPARE(TestEnvironment::read(lift), QByteArray("not a cog"));
        // The bare name door2 is never created, whichever row runs.
        QCOMPARE(QFile::exists(test.environment.file(QStringLiteral("door2"))), false);
        // Only the row that answered Yes may overwrite door2.cog; in the others it still holds the
        // old text.
        if (!asked)
            QCOMPARE(TestEnvironment::read(door2), QByteArray("theirs"));
        QVERIFY(test.prompter.unexpected.isEmpty());
    }

    // Open and Save As start in the active cog's folder, else in the one chosen last.
    void dialogsStartInTheCogsFolder()
    {
        FileCommandsTest test(FileRules::frame());
        const QString chosen = test.environment.write(QStringLiteral("chosen/a.cog"), "a");
        test.prompter.openFiles.enqueue(chosen);
        // No cog is active and nothing has been chosen yet, so the first dialog starts with no
        // folder, as asked[0] shows.
        QCOMPARE(test.files.chooseCogToOpen(), chosen);
        test.prompter.openFiles.enqueue(QString());
        // The second Open dialog, cancelled, already starts in the chosen file's folder.
        QCOMPARE(test.files.chooseCogToOpen(), QString());
        QCOMPARE(test.display.statusText, Texts::OpenCancelled);
        test.active = test.open(test.environment.write(QStringLiteral("cogs/door.cog"), Door));
        test.prompter.saveFiles.enqueue(QString());
        // The third dialog, Save As, starts in the active cog's folder and proposes the cog's own
        // file, ahead of the folder chosen last.
        QVERIFY(!test.files.saveCogAs(*test.active));
        QCOMPARE(test.prompter.asked.at(0).folder, QString());
        QCOMPARE(test.prompter.asked.at(1).folder, QFileInfo(chosen).absolutePath());
        QCOMPARE(test.prompter.asked.at(2).folder, test.environment.file(QStringLiteral("cogs")));
        QCOMPARE(test.prompter.asked.at(2).proposal, test.active->LocalFile());
    }

    void revert_data() { addWindowRows(); }
    void revert()
    {
        QFETCH(QString, window);
        FileCommandsTest test(rulesOf(window));
        CogDocument& untitled = test.newCog();
        // A cog never saved cannot be reverted, and a cog fresh from its file has nothing to
        // revert; neither asks.
        test.files.revertCog(untitled);
        QCOMPARE(test.display.statusText, Texts::CannotRevertNeverSaved);
        const QString path = test.environment.write(QStringLiteral("door.cog"), Door);
        CogDocument* cog = test.open(path);
        test.files.revertCog(*cog);
        QCOMPARE(test.display.statusText, Texts::CannotRevertNeverChanged);

        cog->text().replaceSelection(QStringLiteral("mine "));
        // Cancel at the revert question leaves the edits and the cog modified.
        test.prompter.answers.enqueue(Prompter::Answer::Cancel);
        test.files.revertCog(*cog);
        QVERIFY(cog->Modified());
        test.prompter.answers.enqueue(Prompter::Answer::Ok);
        test.files.revertCog(*cog);
        QCOMPARE(cog->encoded().bytes, Door);
        QVERIFY(!cog->Modified());
        QCOMPARE(test.prompter.asked.last().title, Texts::RevertTitle);
        // The frame says nothing of a revert.
        QCOMPARE(test.display.statusText,
            window == QLatin1String("frame") ? Texts::CannotRevertNeverChanged : Texts::CogReverted);
        // One step back for Undo.
        cog->text().undo();
        // The reload from the file is one Undo step, so a single undo brings the edit back.
        QVERIFY(cog->plainText().startsWith(QStringLiteral("mine ")));
    }

    // The question before a modified cog goes: asked only with Caution on, as each window words it.
    void questionBeforeACogGoes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("moment");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("mayGo");
        QTest::addColumn<QString>("prompt");
        using A = Prompter::Answer;
        // The save moments are stored as ints in the rows and turned back into SaveMoment when
        // fetched.
        const int closing = int(FileCommands::SaveMoment::Closing);
        const int replacing = int(FileCommands::SaveMoment::Replacing);
        QTest::newRow("frame, closing, no") << "frame" << closing << int(A::No) << true << Texts::SaveChangesPrompt;
        QTest::newRow("frame, closing, cancel")
            << "frame" << closing << int(A::Cancel) << false << Texts::SaveChangesPrompt;
        QTest::newRow("frame, closing, yes") << "frame" << closing << int(A::Yes) << true << Texts::SaveChangesPrompt;
        QTest::newRow("Classic, closing, yes") << "Classic" << closing << int(A::Yes) << true << Texts::SaveCogPrompt;
        QTest::newRow("Classic, replacing, no") << "Classic" << replacing << int(A::No) << true << Texts::SaveCogPrompt;
        QTest::newRow("Classic, replacing, cancel")
            << "Classic" << replacing << int(A::Cancel) << false << Texts::SaveCogPrompt;
    }
    void questionBeforeACogGoes()
    {
        QFETCH(QString, window);
        QFETCH(int, moment);
        QFETCH(int, answer);
        QFETCH(bool, mayGo);
        QFETCH(QString, prompt);
        FileCommandsTest test(rulesOf(window));
        const QString path = test.environment.write(QStringLiteral("door.cog"), Door);
        CogDocument* cog = test.open(path);
        const auto when = FileCommands::SaveMoment(moment);
        // An unmodified cog may always go, without a question.
        QVERIFY(test.files.mayDiscard(*cog, when));
        cog->text().replaceSelection(QStringLiteral("mine "));
        // With Caution off, even a modified cog goes unasked.
        test.caution = false;
        QVERIFY(test.files.mayDiscard(*cog, when));
        QVERIFY(test.prompter.asked.isEmpty());

        test.caution = true;
        test.prompter.answers.enqueue(Prompter::Answer(answer));
        // Cancel keeps the cog; No and Yes let it go, and Yes saves first.
        QCOMPARE(test.files.mayDiscard(*cog, when), mayGo);
        QCOMPARE(test.prompter.asked.size(), 1);
        QCOMPARE(test.prompter.asked.first().prompt, prompt);
        QCOMPARE(test.prompter.asked.first().title, Texts::NotSavedTitle);
        const bool saved = Prompter::Answer(answer) == Prompter::Answer::Yes;
        // The edit was made at the start of the text, so Yes leaves "mine " followed by the
        // original bytes on disk.
        QCOMPARE(TestEnvironment::read(path), saved ? "mine " + Door : Door);
        if (Prompter::Answer(answer) == Prompter::Answer::Cancel)
            QCOMPARE(test.display.statusText, Texts::CogPreserved);
    }

    // Saved under a new name at the Classic window's close, the cog stays open.
    void classicKeepsACogSavedUnderANewName()
    {
        // An untitled Classic cog answered Yes at closing goes through Save As to the queued path.
        FileCommandsTest test(FileRules::classic());
        CogDocument& cog = test.newCog();
        cog.text().replaceSelection(QStringLiteral("mine"));
        test.prompter.answers.enqueue(Prompter::Answer::Yes);
        const QString path = test.environment.file(QStringLiteral("new.cog"));
        test.prompter.saveFiles.enqueue(path);
        // Though saved, the cog may not go: mayDiscard returns false and the status says the cog
        // is kept.
        QVERIFY(!test.files.mayDiscard(cog, FileCommands::SaveMoment::Closing));
        QCOMPARE(TestEnvironment::read(path), QByteArray("mine"));
        QCOMPARE(test.display.statusText, Texts::CogPreserved);
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
