#include "WindowTest.h"

#include "windows/ProgramServices.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/DiskWatch.h"
#include "windows/MainWindow.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray lines(const char* word, int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += word + QByteArray::number(i) + "\r\n";
    return bytes;
}

QString plain(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

const QString InPlace = QStringLiteral("printf 'new%d\\r\\n' 1 2 3 4 5 6 7 8 9 10 11 12 > \"$1\"");
const QString RenameOver =
    QStringLiteral("printf 'new%d\\r\\n' 1 2 3 4 5 6 7 8 9 10 11 12 > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"");
// An editor's save as it often goes: a truncate, several writes, a backup and a rename.
const QString Burst = QStringLiteral("printf '' > \"$1\"; for i in 1 2 3 4 5 6 7 8 9 10 11 12; do printf "
                                     "\"new$i\\r\\n\" >> \"$1\"; done; cp \"$1\" \"$1.tmp\"; mv \"$1.tmp\" \"$1\"");
const QByteArray NewContent = lines("new", 12);

// Another program touches a file beside the cog's: the watch looks at the cog's file again. Once
// it has, whatever was heard of the cog's file before has been dealt with.
bool lookAgain(DiskWatch& watch, const QString& cogFile)
{
    QSignalSpy looked(&watch, &DiskWatch::looked);
    // Generous: under the sanitizers, on a machine busy with other tests, the look at a cog of
    // 17 MB has been seen to take more than ten seconds. Only a failure waits this long.
    return TestEnvironment::actOnFileElsewhere(QStringLiteral("touch \"$1.beside\""), cogFile) && looked.wait(60000);
}

// Answers like the scripted prompter, while another program writes the file once more before the
// answer is given, and the watch hears of it.
class BusyWriterPrompter : public ScriptedPrompter {
public:
    QString file;
    DiskWatch* watch = nullptr;
    Answer ask(QWidget* parent, const QString& prompt, const QString& title, Buttons buttons, Icon icon) override
    {
        QSignalSpy looked(watch, &DiskWatch::looked);
        if (!TestEnvironment::actOnFileElsewhere(
                QStringLiteral("printf 'latest\\r\\n' > \"$1.tmp\" && mv \"$1.tmp\" \"$1\""), file)
            || !looked.wait(10000))
            QTest::qFail("the second write was not heard of", __FILE__, __LINE__);
        return ScriptedPrompter::ask(parent, prompt, title, buttons, icon);
    }
};

}

// A cog's file changed, replaced or deleted by another program while the cog is open, in both
// main windows; and the program's own writes, which are no such change.
class TestDisk : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<WindowTest>();
        test_->showErrorsInStatusBar();
    }
    void cleanup() { test_.reset(); }

    void unmodifiedCogIsReloaded_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("script");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s, written in place", style) << style << InPlace;
            QTest::addRow("%s, renamed over", style) << style << RenameOver;
        }
    }
    void unmodifiedCogIsReloaded()
    {
        QFETCH(QString, style);
        QFETCH(QString, script);
        CogDocument& cog = openCog(style, lines("old", 10));
        cog.text().setCursorPosition(6, 2);
        QVERIFY(TestEnvironment::actOnFileElsewhere(script, path_));
        QTRY_COMPARE(cog.plainText(), plain(NewContent));
        QVERIFY(!cog.Modified());
        QCOMPARE(cog.text().caretLine(), 6);
        QCOMPARE(window_->statusText(), Texts::reloadedFromDisk(path_));
        // The file stays watched after a rename over it, and Undo brings the old text back.
        QVERIFY(TestEnvironment::actOnFileElsewhere(
            QStringLiteral("printf 'third\\r\\n' > \"$1.tmp\" && mv \"$1.tmp\" \"$1\""), path_));
        QTRY_COMPARE(cog.plainText(), QStringLiteral("third\n"));
        // A shorter file: the caret goes to its last line.
        QCOMPARE(cog.text().caretLine(), 1);
        cog.text().undo();
        QCOMPARE(cog.plainText(), plain(NewContent));
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    // A modified cog asks once for a burst of notifications; Yes reloads, No keeps the edits and
    // the next Save overwrites the file without asking again.
    void modifiedCogAsks_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("reload");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s, reload", style) << style << true;
            QTest::addRow("%s, keep", style) << style << false;
        }
    }
    void modifiedCogAsks()
    {
        QFETCH(QString, style);
        QFETCH(bool, reload);
        CogDocument& cog = openCog(style, lines("old", 10));
        cog.text().setCursorPosition(3, 0);
        QTest::keyClicks(&cog.text(), QStringLiteral("mine "));
        QVERIFY(cog.Modified());
        test_->prompter.answers.enqueue(reload ? Prompter::Answer::Yes : Prompter::Answer::No);
        QVERIFY(TestEnvironment::actOnFileElsewhere(Burst, path_));
        QTRY_COMPARE(test_->prompter.asked.size(), 1);
        QCOMPARE(test_->prompter.asked.first().title, Texts::ChangedOnDiskTitle);
        QCOMPARE(test_->prompter.asked.first().prompt, Texts::changedOnDiskPrompt(path_));
        // Enter keeps the edits.
        QCOMPARE(test_->prompter.asked.first().buttons, Prompter::Buttons::YesNoDefaultNo);
        if (reload) {
            QTRY_COMPARE(cog.plainText(), plain(NewContent));
            QVERIFY(!cog.Modified());
            QCOMPARE(cog.text().caretLine(), 3);
        } else {
            QCOMPARE(window_->statusText(), Texts::keptAgainstDisk(path_));
            QVERIFY(cog.Modified());
            QVERIFY(cog.plainText().startsWith(QStringLiteral("old1\nold2\nold3\nmine old4\n")));
        }
        // The same content touched or written again is not asked about again.
        QSignalSpy looked(&window_->diskWatch(), &DiskWatch::looked);
        QVERIFY(TestEnvironment::actOnFileElsewhere(
            QStringLiteral("touch \"$1\"; cat \"$1\" > \"$1.tmp\"; mv \"$1.tmp\" \"$1\""), path_));
        QTRY_VERIFY_WITH_TIMEOUT(!looked.isEmpty(), 10000);
        QVERIFY(lookAgain(window_->diskWatch(), path_));
        QCOMPARE(test_->prompter.asked.size(), 1);
        if (!reload) {
            trigger("mnuFileSave");
            QCOMPARE(test_->prompter.asked.size(), 1);
            QCOMPARE(TestEnvironment::read(path_), lines("old", 10).replace("old4", "mine old4"));
            QVERIFY(!cog.Modified());
        }
        QVERIFY(test_->prompter.unexpected.isEmpty());
    }

    // The answer is about the file as it is when given: a writer still busy while the question
    // was open is not asked about again, and Yes takes its latest content.
    void answerTakesTheLatestContent_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload") << true;
        QTest::newRow("keep") << false;
    }
    void answerTakesTheLatestContent()
    {
        QFETCH(bool, reload);
        TestEnvironment environment;
        BusyWriterPrompter prompter;
        RecordingLauncher launcher;
        ProgramServices program(prompter, launcher);
        MainWindow* window = startMainWindow(program, QStringLiteral("MDI"));
        prompter.file = environment.write(QStringLiteral("door.cog"), lines("old", 3));
        prompter.watch = &window->diskWatch();
        CogDocument& cog = *::openCog(*window, prompter.file);
        QTest::keyClicks(&cog.text(), QStringLiteral("mine "));
        prompter.answers.enqueue(reload ? Prompter::Answer::Yes : Prompter::Answer::No);
        QVERIFY(TestEnvironment::actOnFileElsewhere(InPlace, prompter.file));
        QTRY_COMPARE(prompter.asked.size(), 1);
        QVERIFY(lookAgain(window->diskWatch(), prompter.file));
        QCOMPARE(prompter.asked.size(), 1);
        QCOMPARE(cog.plainText(), reload ? QStringLiteral("latest\n") : QStringLiteral("mine old1\nold2\nold3\n"));
        QCOMPARE(cog.Modified(), !reload);
        if (!reload) {
            ::trigger(*window, QStringLiteral("mnuFileSave"));
            QCOMPARE(prompter.asked.size(), 1);
            QCOMPARE(TestEnvironment::read(prompter.file), lines("old", 3).replace("old1", "mine old1"));
        }
    }

    // A file deleted or renamed away: the cog says so and becomes modified; Save writes it again.
    void goneFileMakesCogModified_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("script");
        for (const char* style : {"MDI", "Classic"}) {
            QTest::addRow("%s, deleted", style) << style << QStringLiteral("rm \"$1\"");
            QTest::addRow("%s, renamed away", style) << style << QStringLiteral("mv \"$1\" \"$1.old\"");
        }
    }
    void goneFileMakesCogModified()
    {
        QFETCH(QString, style);
        QFETCH(QString, script);
        CogDocument& cog = openCog(style, lines("old", 3));
        QVERIFY(TestEnvironment::actOnFileElsewhere(script, path_));
        QTRY_COMPARE(window_->statusText(), Texts::goneFromDisk(path_));
        QVERIFY(cog.Modified());
        QVERIFY(captionOf(cog).contains(Texts::ModifiedMarker));
        // Told once: another look finds nothing new.
        QVERIFY(lookAgain(window_->diskWatch(), path_));
        QCOMPARE(test_->history().count(Texts::goneFromDisk(path_)), 1);
        trigger("mnuFileSave");
        QCOMPARE(TestEnvironment::read(path_), lines("old", 3));
        QVERIFY(!cog.Modified());
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    // What the program writes itself is never taken for another program's change.
    void ownWritesAreNoChange_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("action");
        for (const char* style : {"MDI", "Classic"}) {
            for (const char* action : {"save", "save large", "save as", "revert"})
                QTest::addRow("%s, %s", style, action) << style << action;
        }
    }
    void ownWritesAreNoChange()
    {
        QFETCH(QString, style);
        QFETCH(QString, action);
        QByteArray bytes = lines("old", 10);
        if (action == QLatin1String("save large")) {
            // Above the size that is written on a thread while the event loop runs.
            const QByteArray more = lines("more", 100000);
            while (bytes.size() < 17 * 1024 * 1024)
                bytes += more;
        }
        CogDocument& cog = openCog(style, bytes);
        QTest::keyClicks(&cog.text(), QStringLiteral("mine "));
        const QString renamed = test_->environment.file(QStringLiteral("renamed.cog"));
        if (action == QLatin1String("save as")) {
            test_->prompter.saveFiles.enqueue(renamed);
            trigger("mnuFileSaveAs");
            QCOMPARE(cog.LocalFile(), renamed);
        } else if (action == QLatin1String("revert")) {
            test_->prompter.answers.enqueue(Prompter::Answer::Ok);
            trigger("mnuFileRevert");
        } else {
            trigger("mnuFileSave");
        }
        QVERIFY(!cog.Modified());
        // Whatever the program's own write made the watch hear has been looked at.
        QVERIFY(lookAgain(window_->diskWatch(), cog.LocalFile()));
        if (action == QLatin1String("save as")) {
            // The old file is no longer the cog's: another program may change it freely.
            QVERIFY(TestEnvironment::actOnFileElsewhere(InPlace, path_));
            QVERIFY(TestEnvironment::actOnFileElsewhere(InPlace, renamed));
            QTRY_COMPARE(cog.plainText(), plain(NewContent));
        }
        const QStringList history = test_->history();
        for (const QString& line : history)
            QVERIFY2(
                !line.contains(QLatin1String("on disk")) || line == Texts::reloadedFromDisk(renamed), qPrintable(line));
        QCOMPARE(test_->prompter.kinds().count(QStringLiteral("ask")), action == QLatin1String("revert") ? 1 : 0);
        QVERIFY(!cog.Modified());
    }

private:
    CogDocument& openCog(const QString& style, const QByteArray& bytes)
    {
        window_ = test_->start(style);
        path_ = test_->environment.write(QStringLiteral("door.cog"), bytes);
        return *::openCog(*window_, path_);
    }
    void trigger(const char* name) { ::trigger(*window_, QLatin1String(name)); }
    // The caption of the cog window, or of the Classic window.
    static QString captionOf(CogDocument& cog) { return cog.text().parentWidget()->windowTitle(); }

    std::unique_ptr<WindowTest> test_;
    MainWindow* window_ = nullptr;
    QString path_;
};

QTEST_MAIN(TestDisk)
#include "tst_disk.moc"
