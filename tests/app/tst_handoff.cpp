/*
 * Tests the single-instance hand-off between a running frame and a second start. A frame started
 * through TestProgram listens on a local socket named by HandOff::serverName(). A second start,
 * either a child process of the built executable or a direct HandOff::sendToRunning call, passes
 * it a cog path, and the frame opens that path as a new cog window. Other tests write raw bytes to
 * the socket, leave a stale socket file behind, check the socket's permissions or, when run as
 * root, act as another user. Checks that follow a send poll with QTRY, because the frame handles
 * the message only after it arrives on its event loop.
 */
#include "TestProgram.h"

#include "app/HandOff.h"
#include "core/HandOffMessage.h"
#include "editor/CogDocument.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The single-instance hand-off between a running frame and a second start.
class TestHandOff : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new TestProgram for each test keeps settings, socket and windows apart between tests;
        // cleanup resets it before the next init builds another.
        test_ = std::make_unique<TestProgram>();
        // The MDI view and a Multi value of exactly "1" are the settings under which these tests
        // expect the frame to accept hand-offs.
        test_->set(Pref::ViewStyle.key, QStringLiteral("MDI"));
        test_->set(Pref::Multi.key, QStringLiteral("1"));
    }
    void cleanup() { test_.reset(); }

    void secondProcessHandsOverItsCogAndEnds()
    {
        // Main with an empty path starts a frame with no cog, so a later window count of 1 is the
        // handed-over file; qobject_cast yields null unless the MDI view made an mdiMain.
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QVERIFY(frame);
        // The blank in the file name checks that the path reaches the frame whole and is not split
        // into two arguments.
        const QString path = test_->environment.write(QStringLiteral("two words.cog"), "symbols\r\nend\r\n");

        QProcess second;
        // The child gets the same config and runtime folders as this process, so it reads the same
        // settings and finds the same socket, and it uses the offscreen platform so it needs no
        // display.
        second.setProcessEnvironment(childEnvironment());
        second.start(QStringLiteral(MIRLET_EXECUTABLE), {path});
        // Both waits allow 20 seconds because a real process has to start up before it can send;
        // the count rises only after the frame has read the message.
        QTRY_COMPARE_WITH_TIMEOUT(frame->cogWindows().size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        // A normal exit with code 0 is how a second start that handed its file over ends.
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(frame->activeCog()->document().LocalFile(), path);
        // Opened as Open Direct opens: not added to the recent list.
        QCOMPARE(test_->settings().GetMisc(Pref::recentFile(0).key), QString());
    }

    // A second start hands over the path it was given, made absolute in its own working folder.
    void relativePathIsTheSendersFile()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QVERIFY(frame);
        const QString path = test_->environment.write(QStringLiteral("rel.cog"), "x");
        QProcess second;
        second.setProcessEnvironment(childEnvironment());
        // The child runs in the test folder and is given only "rel.cog"; the frame must end up
        // with the absolute path written above, so the sender resolves the name before sending.
        second.setWorkingDirectory(test_->environment.folder());
        second.start(QStringLiteral(MIRLET_EXECUTABLE), {QStringLiteral("rel.cog")});
        QTRY_COMPARE_WITH_TIMEOUT(frame->cogWindows().size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(frame->activeCog()->document().LocalFile(), path);
    }

    void emptyCommandLineOnlyRaises()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        // Even with an empty path, sendToRunning reports success once the frame is reached.
        QVERIFY(HandOff::sendToRunning(QString()));
        // A fixed wait is used instead of QTRY because the check is that nothing happens.
        QTest::qWait(100);
        QCOMPARE(frame->cogWindows().size(), 0);
        QVERIFY(test_->prompter.unexpected.isEmpty());
    }

    void quotedPathAndKeystrokeCharactersArriveAsText()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        // The characters +^%~(){} in the name and the surrounding double quotes must reach the
        // frame as plain text: the opened file is exactly path, with the quotes removed.
        const QString path = test_->environment.write(QStringLiteral("a+^%~(){}.cog"), "x");
        QVERIFY(HandOff::sendToRunning(QLatin1Char('"') + path + QLatin1Char('"')));
        QTRY_COMPARE(frame->cogWindows().size(), 1);
        QCOMPARE(frame->activeCog()->document().LocalFile(), path);
    }

    void malformedMessagesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        // Three inputs the server must reject: a short run of raw bytes, 10 * 1024 * 1024 =
        // 10485760 bytes of one letter, and a properly encoded message whose 70000-character path
        // is too long to be accepted.
        QTest::newRow("binary") << QByteArray::fromHex("deadbeef00ff00ff");
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'a');
        QTest::newRow("length beyond bound") << HandOffMessage::encode(QString(70000, QLatin1Char('a')));
    }
    void malformedMessagesAreIgnored()
    {
        QFETCH(QByteArray, message);
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        // A bare QLocalSocket bypasses HandOff's sender, so any bytes can be written.
        QLocalSocket raw;
        raw.connectToServer(HandOff::serverName());
        QVERIFY(raw.waitForConnected(3000));
        raw.write(message);
        // Waits until the server has taken every byte or dropped the connection; either outcome is
        // acceptable, as long as no window opens.
        QTRY_VERIFY_WITH_TIMEOUT(raw.state() == QLocalSocket::UnconnectedState || raw.bytesToWrite() == 0, 10000);
        // This gives the frame time to act on the message, so that a wrongly accepted message
        // would show up in the count.
        QTest::qWait(200);
        QCOMPARE(frame->cogWindows().size(), 0);

        // The server still serves the next start.
        const QString path = test_->environment.write(QStringLiteral("after.cog"), "x");
        // A valid send afterwards shows that the bad client neither stopped the server nor left it
        // stuck.
        QVERIFY(HandOff::sendToRunning(path));
        QTRY_COMPARE(frame->cogWindows().size(), 1);
    }

    void staleSocketOfCrashedInstanceIsReplaced()
    {
        // leaveStaleSocket binds the path without listening and closes it, so the file exists but
        // nothing accepts connections on it.
        leaveStaleSocket(HandOff::serverName());
        QVERIFY(QFileInfo::exists(HandOff::serverName()));
        // While only the stale file is there, the send must fail rather than hang.
        QVERIFY(!HandOff::sendToRunning(QStringLiteral("/tmp/x.cog"), 500));

        // Main must replace the stale file with a live server; the successful send afterwards
        // shows that it did.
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
        // No group or other read or write bit may be set on the socket file.
        QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
    }

    // Another local user who listens at the socket's name never learns a path, and the start
    // goes on as a frame of its own.
    void foreignListenerNeverHearsAPath()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        // No frame runs yet, so this root-owned server can take the name; chown then hands the
        // socket file to uid and gid 65534, so it looks like another user's listener.
        QLocalServer stranger;
        QVERIFY(stranger.listen(HandOff::serverName()));
        QVERIFY(::chown(QFile::encodeName(HandOff::serverName()).constData(), 65534, 65534) == 0);
        // The send must fail, and hasPendingConnections shows that it never even connected to the
        // foreign socket.
        QVERIFY(!HandOff::sendToRunning(QStringLiteral("/levels/secret.cog"), 500));
        QTest::qWait(100);
        QVERIFY(!stranger.hasPendingConnections());
        // This start then becomes a frame of its own instead of handing over, and it still does
        // not connect to the stranger.
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QStringLiteral("/levels/secret.cog")).window);
        QVERIFY(frame);
        QVERIFY(!stranger.hasPendingConnections());
    }

    // A message from another user's process is dropped, even when the socket is reachable.
    void otherUsersMessageIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QVERIFY(frame);
        const QString path = test_->environment.write(QStringLiteral("c.cog"), "x");
        const QString name = HandOff::serverName();
        // Open the way to the socket for everyone: the config folder, the runtime folder, the
        // program's folder and the socket itself.
        const QString program = QFileInfo(name).absolutePath();
        // Each absolutePath call steps one folder up from the socket: first the socket's own
        // folder, then runtime, then config.
        const QString runtime = QFileInfo(program).absolutePath();
        const QString config = QFileInfo(runtime).absolutePath();
        for (const QString& open : {config, runtime, program, name})
            QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
        const QByteArray message = HandOffMessage::encode(path);
        const QByteArray socketPath = QFile::encodeName(name);
        // fork is used instead of QProcess so the child can change user and speak plain POSIX
        // sockets; setgid must come before setuid, because after dropping root the process can no
        // longer change its group.
        const pid_t child = ::fork();
        if (child == 0) {
            // The distinct exit codes 3 and 4 separate a failed user change from a failed connect;
            // both fail the WEXITSTATUS check below.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The zero-initialised address keeps the last byte of sun_path as its terminator,
            // because the copy stops one byte short.
            std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                ::_exit(4);
            (void)!::write(fd, message.constData(), size_t(message.size()));
            ::close(fd);
            ::_exit(0);
        }
        int status = -1;
        QVERIFY(::waitpid(child, &status, 0) == child);
        // Exit 0 means the foreign process did connect and write its message; the frame must still
        // open nothing.
        QCOMPARE(WEXITSTATUS(status), 0);
        QTest::qWait(300);
        QCOMPARE(frame->cogWindows().size(), 0);
        // The folders go back to 0700 before this user's own send, which must still succeed.
        for (const QString& closed : {config, runtime, program})
            QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0700) == 0);
        // This user's own start still gets through.
        QVERIFY(HandOff::sendToRunning(path));
        QTRY_COMPARE(frame->cogWindows().size(), 1);
    }

private:
    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // XDG_CONFIG_HOME points at the folder that holds the test's settings file, so the child
        // uses the same settings and server name as this process.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(SettingsStore::fileName()).absolutePath());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")));
        // Without a display the child could not start its GUI, so the offscreen platform is set.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // A socket file whose listener is gone, as a crashed instance leaves it.
    static void leaveStaleSocket(const QString& path)
    {
        // bind creates the socket file, and closing without listen leaves the file with no
        // listener behind it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray local = path.toLocal8Bit();
        // qstrncpy copies at most sizeof(sun_path) - 1 bytes and always terminates the string.
        qstrncpy(address.sun_path, local.constData(), sizeof(address.sun_path));
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
        ::close(fd);
    }

    // Created in init and reset in cleanup.
    std::unique_ptr<TestProgram> test_;
};

QTEST_MAIN(TestHandOff)
#include "tst_handoff.moc"
