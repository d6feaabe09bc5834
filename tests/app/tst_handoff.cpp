#include "TestProgram.h"

#include "app/HandOff.h"
#include "app/HandOffMessage.h"
#include "document/CogDocument.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The single-instance hand-off between a running frame and a second start.
class TestHandOff : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<TestProgram>();
        test_->set(Key::ViewStyle, QStringLiteral("MDI"));
        test_->set(Key::Multi, QStringLiteral("1"));
    }
    void cleanup() { test_.reset(); }

    void secondProcessHandsOverItsCogAndEnds()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QVERIFY(frame);
        const QString path = test_->environment.write(QStringLiteral("two words.cog"), "symbols\r\nend\r\n");

        QProcess second;
        second.setProcessEnvironment(childEnvironment());
        second.start(QStringLiteral(MIRLET_EXECUTABLE), {path});
        QTRY_COMPARE_WITH_TIMEOUT(frame->cogWindows().size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(frame->activeCog()->document().LocalFile(), path);
        // Opened as Open Direct opens: not added to the recent list.
        QCOMPARE(test_->settings().GetMisc(Key::recentFile(0)), QString());
    }

    void emptyCommandLineOnlyRaises()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QVERIFY(HandOff::sendToRunning(QString()));
        QTest::qWait(100);
        QCOMPARE(frame->cogWindows().size(), 0);
        QVERIFY(test_->prompter.unexpected.isEmpty());
    }

    void quotedPathAndKeystrokeCharactersArriveAsText()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        const QString path = test_->environment.write(QStringLiteral("a+^%~(){}.cog"), "x");
        QVERIFY(HandOff::sendToRunning(QLatin1Char('"') + path + QLatin1Char('"')));
        QTRY_COMPARE(frame->cogWindows().size(), 1);
        QCOMPARE(frame->activeCog()->document().LocalFile(), path);
    }

    void malformedMessagesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("binary") << QByteArray::fromHex("deadbeef00ff00ff");
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'a');
        QTest::newRow("length beyond bound") << HandOffMessage::encode(QString(70000, QLatin1Char('a')));
    }
    void malformedMessagesAreIgnored()
    {
        QFETCH(QByteArray, message);
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QLocalSocket raw;
        raw.connectToServer(HandOff::serverName());
        QVERIFY(raw.waitForConnected(3000));
        raw.write(message);
        QTRY_VERIFY_WITH_TIMEOUT(raw.state() == QLocalSocket::UnconnectedState || raw.bytesToWrite() == 0, 10000);
        QTest::qWait(200);
        QCOMPARE(frame->cogWindows().size(), 0);

        // The server still serves the next start.
        const QString path = test_->environment.write(QStringLiteral("after.cog"), "x");
        QVERIFY(HandOff::sendToRunning(path));
        QTRY_COMPARE(frame->cogWindows().size(), 1);
    }

    void staleSocketOfCrashedInstanceIsReplaced()
    {
        leaveStaleSocket(HandOff::serverName());
        QVERIFY(QFileInfo::exists(HandOff::serverName()));
        QVERIFY(!HandOff::sendToRunning(QStringLiteral("/tmp/x.cog"), 500));

        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QVERIFY(frame);
        const QString path = test_->environment.write(QStringLiteral("b.cog"), "x");
        QVERIFY(HandOff::sendToRunning(path));
        QTRY_COMPARE(frame->cogWindows().size(), 1);
    }

    void socketIsPrivateToTheUser()
    {
        test_->program.Main(QString());
        const QFile::Permissions permissions = QFileInfo(HandOff::serverName()).permissions();
        QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
    }

private:
    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(SettingsStore::fileName()).absolutePath());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // A socket file whose listener is gone, as a crashed instance leaves it.
    static void leaveStaleSocket(const QString& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray local = path.toLocal8Bit();
        qstrncpy(address.sun_path, local.constData(), sizeof(address.sun_path));
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
        ::close(fd);
    }

    std::unique_ptr<TestProgram> test_;
};

QTEST_MAIN(TestHandOff)
#include "tst_handoff.moc"
