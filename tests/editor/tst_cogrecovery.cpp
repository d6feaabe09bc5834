/*
 * Checks CogRecovery, which writes a cog's text into a folder of recovery files as its CogDocument
 * changes and reports failed writes through a Reporter callback. Each test builds a fresh
 * TestEnvironment, a recovery folder path in it, and a box with a document. start must succeed
 * before watch is given the document, and writeNow forces a write whose result the test checks.
 * Reported messages collect in messages_, which init clears.
 */
#include "TestEnvironment.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <memory>

// The recovery file of one cog: when it is written, what it holds, and a write that fails.
class TestCogRecovery : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        environment_ = std::make_unique<TestEnvironment>();
        folder_ = environment_->file(QStringLiteral("recovery"));
        box_ = std::make_unique<CogTextEdit>();
        document_ = std::make_unique<CogDocument>(*box_);
        messages_.clear();
    }
    void cleanup()
    {
        document_.reset();
        box_.reset();
        // The environment goes last, after everything that wrote into its folder.
        environment_.reset();
    }

    // Someone who never pauses still has the text written once the longest wait is over.
    void writtenWithoutAPauseAfterTheLongestWait()
    {
        CogRecovery recovery(reporter(), folder_, 5000, 600);
        QVERIFY(recovery.start());
        recovery.watch(*document_);
        QElapsedTimer typing;
        typing.start();
        // A key every 100 ms keeps the text changing; the loop stops at the first recovery file or
        // after 4 s.
        while (files().isEmpty() && typing.elapsed() < 4000) {
            QTest::keyClick(box_.get(), Qt::Key_A);
            QTest::qWait(100);
        }
        QCOMPARE(files().size(), 1);
    }

    void unsavableCharacterIsKeptAsText()
    {
        CogRecovery recovery(reporter(), folder_);
        QVERIFY(recovery.start());
        recovery.watch(*document_);
        document_->load(boxTextOf("symbols\r\nend\r\n"));
        // The inserted character cannot be encoded, so encoded() is not ok, yet the recovery write
        // must still succeed.
        box_->replaceSelection(QStringLiteral("x \u2192 y"));
        QVERIFY(!document_->encoded().ok());
        QVERIFY(recovery.writeNow(*document_));
        RecoveryRecord record;
        QVERIFY(RecoveryFolder::decode(TestEnvironment::read(folder_ + QLatin1Char('/') + files().first()), record));
        // The record marks its text as UTF-8 and holds exactly the box's text, the character
        // included.
        QVERIFY(record.utf8Text);
        QCOMPARE(record.text().utf8, document_->text().boxText().toByteArray());
    }

    void failedWriteIsReportedOnceUntilOneSucceeds()
    {
        CogRecovery recovery(reporter(), folder_);
        QVERIFY(recovery.start());
        recovery.watch(*document_);
        QTest::keyClick(box_.get(), Qt::Key_A);
        // The folder taken away under the running program: a file in its place.
        QVERIFY(QDir(folder_).removeRecursively());
        // A file named recovery now stands where the folder was, so writes must fail.
        environment_->write(QStringLiteral("recovery"), "in the way");
        QVERIFY(!recovery.writeNow(*document_));
        QTest::keyClick(box_.get(), Qt::Key_A);
        QVERIFY(!recovery.writeNow(*document_));
        // The second failure in a row adds no message.
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_.first(), Texts::recoveryNotWritten(recovery.folder().fileOf(0)));

        QVERIFY(QFile::remove(folder_));
        QVERIFY(QDir().mkdir(folder_));
        // A write that succeeds ends the run of failures, so the next failure is reported again,
        // making two messages.
        QVERIFY(recovery.writeNow(*document_));
        QDir(folder_).removeRecursively();
        QVERIFY(!recovery.writeNow(*document_));
        QCOMPARE(messages_.size(), 2);
    }

private:
    CogRecovery::Reporter reporter()
    {
        // Collects every message instead of showing it.
        return [this](const QString& message) { messages_.append(message); };
    }
    // Only *.recovery files in the folder count; other entries there are ignored.
    QStringList files() const { return QDir(folder_).entryList({QStringLiteral("*.recovery")}, QDir::Files); }

    std::unique_ptr<TestEnvironment> environment_;
    std::unique_ptr<CogTextEdit> box_;
    std::unique_ptr<CogDocument> document_;
    QString folder_;
    QStringList messages_;
};

QTEST_MAIN(TestCogRecovery)
#include "tst_cogrecovery.moc"
