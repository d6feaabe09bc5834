/*
 * Checks that CogFile reads, tests for and writes whole files, and that refused paths fail without
 * side effects. Each test function, and each of its data rows, gets a fresh TestEnvironment, and
 * the test builds its own fixtures there: a folder named folder.cog and a regular file plain.cog.
 * Reads must fail on any path that is not a readable regular file, while an empty file must still
 * read. A write must replace all old bytes, and a refused write must leave the existing files as
 * they were.
 */
#include "TestEnvironment.h"

#include "document/CogFile.h"

#include <QDir>
#include <QtTest>

// Whole-file reads and writes, and what happens when the file system refuses.
class TestCogFile : public QObject {
    Q_OBJECT
private slots:
    // init and cleanup run around every data row, so the files from one row never reach the next.
    void init() { environment_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment_.reset(); }

    void readFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.cog";
        QTest::newRow("folder") << "folder.cog";
        // Uses a regular file as if it were a folder, so nothing can exist at this path.
        QTest::newRow("under a regular file") << "plain.cog/x.cog";
        QTest::newRow("empty path") << "";
    }
    void readFails()
    {
        QFETCH(QString, name);
        QDir().mkpath(environment_->file(QStringLiteral("folder.cog")));
        environment_->write(QStringLiteral("plain.cog"), "x");
        // The empty row passes a null QString rather than a path inside the environment.
        const QString path = name.isEmpty() ? QString() : environment_->file(name);
        QVERIFY(!CogFile::read(path).has_value());
        // exists must agree with read, so none of these paths counts as a cog file.
        QVERIFY(!CogFile::exists(path));
    }

    void emptyFileReads()
    {
        const QString path = environment_->write(QStringLiteral("empty.cog"), QByteArray());
        const auto content = CogFile::read(path);
        // An empty file must read as present, with empty text, unlike the failed reads above.
        QVERIFY(content.has_value());
        QVERIFY(content->text.isEmpty());
    }

    void writeReplacesWhole()
    {
        // The old content is longer than "new", so any leftover tail from an untruncated write
        // would show up in the comparison.
        const QString path = environment_->write(QStringLiteral("a.cog"), "old content that is long");
        QVERIFY(CogFile::write(path, "new"));
        QCOMPARE(TestEnvironment::read(path), QByteArray("new"));
    }

    void failedWriteLeavesOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("under a regular file") << "plain.cog/x.cog";
        QTest::newRow("a folder") << "folder.cog";
        QTest::newRow("missing folder") << "nowhere/x.cog";
    }
    void failedWriteLeavesOldFile()
    {
        QFETCH(QString, name);
        environment_->write(QStringLiteral("plain.cog"), "keep me");
        QDir().mkpath(environment_->file(QStringLiteral("folder.cog")));
        QVERIFY(!CogFile::write(environment_->file(name), "new"));
        // After each refused write, both fixtures must be intact: plain.cog keeps its bytes and
        // folder.cog is still a folder.
        QCOMPARE(TestEnvironment::read(environment_->file(QStringLiteral("plain.cog"))), QByteArray("keep me"));
        QVERIFY(QFileInfo(environment_->file(QStringLiteral("folder.cog"))).isDir());
    }

private:
    std::unique_ptr<TestEnvironment> environment_;
};

QTEST_GUILESS_MAIN(TestCogFile)
#include "tst_cogfile.moc"
