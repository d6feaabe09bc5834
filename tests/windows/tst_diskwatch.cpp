#include "FakeFileWindow.h"

#include "core/CogFile.h"
#include "core/Texts.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

const QByteArray Old = "old1\r\nold2\r\nold3\r\nold4\r\n";
const QString WriteNew = QStringLiteral("printf 'new1\\r\\nnew2\\r\\nnew3\\r\\n' > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"");

// Waits until the watch has looked at the file after another program acted on it.
bool actAndWaitForTheLook(DiskWatch& watch, const QString& script, const QString& file)
{
    QSignalSpy looked(&watch, &DiskWatch::looked);
    return TestEnvironment::actOnFileElsewhere(script, file) && looked.wait(10000);
}

}

// The watch on cogs' files on its own: a bare cog, another program's writes on a real disk, the
// program's own writes, scripted answers.
class TestDiskWatch : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<FileCommandsTest>(FileRules::frame());
        path_ = test_->environment.write(QStringLiteral("door.cog"), Old);
        cog_ = test_->open(path_);
        QVERIFY(cog_);
    }
    void cleanup() { test_.reset(); }

    // An unchanged cog takes the file's new text, the caret on its line, as one step for Undo.
    void changedFileReloadsAnUnchangedCog()
    {
        cog_->text().setCursorPosition(2, 1);
        QVERIFY(actAndWaitForTheLook(test_->watch, WriteNew, path_));
        QCOMPARE(cog_->plainText(), QStringLiteral("new1\nnew2\nnew3\n"));
        QVERIFY(!cog_->Modified());
        QCOMPARE(cog_->text().caretLine(), 2);
        QCOMPARE(test_->display.statusText, Texts::reloadedFromDisk(path_));
        QVERIFY(test_->prompter.asked.isEmpty());
        // Undo and Redo of the reload keep the caret's line too, by the menu's command or the
        // box's own key.
        cog_->text().undo();
        QCOMPARE(cog_->encoded().bytes, Old);
        QCOMPARE(cog_->text().caretLine(), 2);
        cog_->text().redo();
        QCOMPARE(cog_->plainText(), QStringLiteral("new1\nnew2\nnew3\n"));
        QCOMPARE(cog_->text().caretLine(), 2);
        QTest::keyClick(&cog_->text(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cog_->encoded().bytes, Old);
        QTRY_COMPARE(cog_->text().caretLine(), 2);
    }

    // A modified cog asks; Yes takes the file, No keeps the edits and is not asked again.
    void changedFileAsksForAModifiedCog_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload") << true;
        QTest::newRow("keep") << false;
    }
    void changedFileAsksForAModifiedCog()
    {
        QFETCH(bool, reload);
        cog_->text().replaceSelection(QStringLiteral("mine "));
        test_->prompter.answers.enqueue(reload ? Prompter::Answer::Yes : Prompter::Answer::No);
        QVERIFY(actAndWaitForTheLook(test_->watch, WriteNew, path_));
        QCOMPARE(test_->prompter.kinds(), QStringList{QStringLiteral("ask")});
        QCOMPARE(test_->prompter.asked.first().prompt, Texts::changedOnDiskPrompt(path_));
        // Yes would lose the edits: Enter answers No.
        QCOMPARE(test_->prompter.asked.first().buttons, Prompter::Buttons::YesNoDefaultNo);
        QCOMPARE(cog_->Modified(), !reload);
        QCOMPARE(cog_->plainText().startsWith(QStringLiteral("mine ")), !reload);
        QVERIFY(actAndWaitForTheLook(test_->watch, QStringLiteral("touch \"$1\""), path_));
        QCOMPARE(test_->prompter.asked.size(), 1);
        if (!reload)
            QCOMPARE(test_->display.statusText, Texts::keptAgainstDisk(path_));
    }

    // The real question box: Enter presses its default button, No where Yes would lose something.
    void enterOnTheRealQuestion_data()
    {
        QTest::addColumn<Prompter::Buttons>("buttons");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::newRow("Yes, No") << Prompter::Buttons::YesNo << Prompter::Answer::Yes;
        QTest::newRow("Yes, No by default") << Prompter::Buttons::YesNoDefaultNo << Prompter::Answer::No;
    }
    void enterOnTheRealQuestion()
    {
        QFETCH(Prompter::Buttons, buttons);
        QFETCH(Prompter::Answer, answer);
        QTimer pressEnter;
        connect(&pressEnter, &QTimer::timeout, &pressEnter, [&pressEnter] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                pressEnter.stop();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        pressEnter.start(10);
        DialogPrompter prompter;
        QCOMPARE(prompter.ask(&test_->parent, Texts::changedOnDiskPrompt(path_), Texts::ChangedOnDiskTitle, buttons,
                     Prompter::Icon::Warning),
            answer);
    }

    // A file gone, or replaced by something that cannot be read, leaves its text as the only copy:
    // the cog becomes modified (closing it asks), and is kept for recovery at once.
    void fileGoneOrUnreadableKeepsTheTextSafe_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("gone");
        QTest::newRow("deleted") << QStringLiteral("rm \"$1\"") << true;
        QTest::newRow("replaced by a folder") << QStringLiteral("rm \"$1\" && mkdir \"$1\"") << false;
        QTest::newRow("replaced by a FIFO") << QStringLiteral("rm \"$1\" && mkfifo \"$1\"") << false;
    }
    void fileGoneOrUnreadableKeepsTheTextSafe()
    {
        QFETCH(QString, script);
        QFETCH(bool, gone);
        QVERIFY(actAndWaitForTheLook(test_->watch, script, path_));
        QVERIFY(cog_->Modified());
        QCOMPARE(test_->display.statusText, gone ? Texts::goneFromDisk(path_) : Texts::unreadableOnDisk(path_));
        const QStringList kept =
            QDir(test_->recoveryFolder.path()).entryList({QStringLiteral("*.recovery")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(!test_->recovery.writePending());
        test_->prompter.answers.enqueue(Prompter::Answer::Cancel);
        QVERIFY(!test_->files.mayDiscard(*cog_, FileCommands::SaveMoment::Closing));
        QCOMPARE(test_->prompter.kinds(), QStringList{QStringLiteral("ask")});
    }

    // A file replaced by one too large for a cog is read only when the user says so, as Open does;
    // refused, the cog keeps its text as the only copy.
    void largeReplacementAsksBeforeReading_data()
    {
        QTest::addColumn<bool>("read");
        QTest::newRow("read") << true;
        QTest::newRow("refused") << false;
    }
    void largeReplacementAsksBeforeReading()
    {
        QFETCH(bool, read);
        test_->prompter.answers.enqueue(read ? Prompter::Answer::Ok : Prompter::Answer::Cancel);
        const QString large =
            QStringLiteral("truncate -s %1 \"$1.tmp\" && mv \"$1.tmp\" \"$1\"").arg(CogFile::AskAboveBytes + 1);
        QVERIFY(actAndWaitForTheLook(test_->watch, large, path_));
        QCOMPARE(test_->prompter.kinds(), QStringList{QStringLiteral("ask")});
        QCOMPARE(test_->prompter.asked.first().title, Texts::LargeFileTitle);
        QCOMPARE(cog_->Modified(), !read);
        QCOMPARE(cog_->text().boxText().size(), read ? CogFile::AskAboveBytes + 1 : Old.size());
    }

    // A file above the limit of a text box is refused without a question.
    void hugeReplacementIsRefusedAtOnce()
    {
        const QString huge =
            QStringLiteral("truncate -s %1 \"$1.tmp\" && mv \"$1.tmp\" \"$1\"").arg(CogFile::MaxBytes + 1);
        QVERIFY(actAndWaitForTheLook(test_->watch, huge, path_));
        QVERIFY(test_->prompter.asked.isEmpty());
        QCOMPARE(test_->display.statusText, Texts::tooLarge(path_));
        QVERIFY(cog_->Modified());
        QCOMPARE(cog_->encoded().bytes, Old);
    }

    // What is heard of the file while the program writes it is the program's own write.
    void ownWriteIsNoChange()
    {
        {
            const DiskWatch::OwnWrite writing(test_->watch, path_);
            QVERIFY(actAndWaitForTheLook(test_->watch, WriteNew, path_));
            QCOMPARE(cog_->encoded().bytes, Old);
        }
        QVERIFY(test_->prompter.asked.isEmpty());
        // Once the write is over, the file is compared again: not the program's bytes, a change.
        QVERIFY(test_->watch.check(*cog_));
        QCOMPARE(cog_->plainText(), QStringLiteral("new1\nnew2\nnew3\n"));
    }

    // Save looks first: a change not yet heard of is dealt with before it could be overwritten.
    void saveLooksFirst()
    {
        cog_->text().replaceSelection(QStringLiteral("mine "));
        QVERIFY(TestEnvironment::actOnFileElsewhere(WriteNew, path_));
        test_->prompter.answers.enqueue(Prompter::Answer::Yes);
        QVERIFY(test_->files.saveCog(*cog_));
        QCOMPARE(test_->prompter.kinds(), QStringList{QStringLiteral("ask")});
        QCOMPARE(TestEnvironment::read(path_), QByteArray("new1\r\nnew2\r\nnew3\r\n"));
        QCOMPARE(cog_->encoded().bytes, QByteArray("new1\r\nnew2\r\nnew3\r\n"));
    }

    // A closed cog's file is watched no more: a write beside a cog still open is heard, the
    // closed cog's own is not.
    void closedCogIsForgotten()
    {
        const QString lift = test_->environment.write(QStringLiteral("lift.cog"), Old);
        QVERIFY(test_->open(lift));
        test_->boxes.erase(test_->boxes.begin());
        QSignalSpy looked(&test_->watch, &DiskWatch::looked);
        QVERIFY(TestEnvironment::actOnFileElsewhere(WriteNew, path_));
        QVERIFY(looked.wait(10000));
        for (const QList<QVariant>& look : std::as_const(looked))
            QCOMPARE(look.first().toString(), lift);
        QVERIFY(test_->prompter.asked.isEmpty());
    }

private:
    std::unique_ptr<FileCommandsTest> test_;
    QString path_;
    CogDocument* cog_ = nullptr;
};

QTEST_MAIN(TestDiskWatch)
#include "tst_diskwatch.moc"
