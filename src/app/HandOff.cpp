/*
 * Lets a second start pass its command line to the instance already running, over a local socket
 * in the user's private runtime folder. The sending side checks that the socket file belongs to
 * this user before connecting, writes one encoded message and disconnects. The receiving side
 * listens with user-only access, drops any peer whose credentials name another user, feeds each
 * connection's bytes into that connection's own message reader and hands a complete text to the
 * receiver. Each accepted connection is aborted after five seconds if it is still open.
 */
#include "app/HandOff.h"

#include "core/HandOffMessage.h"
#include "core/PrivateFolder.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only a socket of this user's own is ever spoken to: another user who listens at the name would
// learn every cog opened and keep every later start from showing.
bool isOwnSocket(const QString& name)
{
    // lstat does not follow a symbolic link, so a link placed at the name fails the socket test.
    struct stat info;
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0 && S_ISSOCK(info.st_mode)
        && info.st_uid == ::geteuid();
}

bool peerIsThisUser(qintptr descriptor)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the credentials of the process at the other end; a failed query counts as
    // another user.
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

}

namespace HandOff {

QString serverName()
{
    const QString folder = PrivateFolder::runtime();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/handoff");
}

bool sendToRunning(const QString& commandLine, int timeoutMs)
{
    const QString name = serverName();
    // An empty name means there is no private folder, and false lets the caller go on as if no
    // instance were running.
    if (name.isEmpty() || !isOwnSocket(name))
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(HandOffMessage::encode(commandLine));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    // The disconnect may finish at once; the wait is needed only while the socket is still
    // closing.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

}

namespace {

// How long a connection may take to deliver its message.
constexpr int MessageTimeoutMs = 5000;

}

HandOffServer::HandOffServer(Receiver receiver, QObject* parent)
    : QObject(parent)
    , receiver_(std::move(receiver))
    , server_(new QLocalServer(this))
{
    // UserAccessOption limits the socket file to this user, on top of the peer check made for each
    // connection.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &HandOffServer::acceptConnections);
}

HandOffServer::~HandOffServer()
{
    server_->close();
}

bool HandOffServer::listen()
{
    const QString name = HandOff::serverName();
    if (name.isEmpty()) {
        std::fprintf(stderr,
            "mirlet: no folder of this user's own for the single-instance socket "
            "(XDG_RUNTIME_DIR is missing or not private); running without hand-off.\n");
        return false;
    }
    // Listening fails when the name is taken. A probe that connects within half a second means a
    // live instance owns it; otherwise the file is treated as left by a crashed instance and
    // removed before a second try.
    if (server_->listen(name))
        return true;
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void HandOffServer::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // A connection from another user is cut before any of its bytes are read.
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The reader is shared with the readyRead lambda so that a partial message survives
        // between calls; the QPointer tells the lambda and the timer when the socket has been
        // deleted.
        auto reader = std::make_shared<HandOffMessage::Reader>();
        QPointer<QLocalSocket> guarded(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, guarded, reader] {
            if (!guarded)
                return;
            switch (reader->feed(guarded->readAll())) {
            case HandOffMessage::Reader::State::NeedMore: return;
            case HandOffMessage::Reader::State::Complete:
                // The connection is closed once the message is whole, so bytes sent after it are
                // never read.
                guarded->abort();
                receiver_(reader->text());
                return;
            case HandOffMessage::Reader::State::Invalid: guarded->abort(); return;
            }
        });
        // The socket is the timer's context, so the call is dropped if the socket is gone first; a
        // sender that never completes its message is cut off.
        QTimer::singleShot(MessageTimeoutMs, socket, [guarded] {
            if (guarded)
                guarded->abort();
        });
    }
}
