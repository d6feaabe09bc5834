#include "app/HandOff.h"

#include "app/HandOffMessage.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace HandOff {

QString serverName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/mirlet2-handoff");
}

bool sendToRunning(const QString& commandLine, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(HandOffMessage::encode(commandLine));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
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
        auto reader = std::make_shared<HandOffMessage::Reader>();
        QPointer<QLocalSocket> guarded(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, guarded, reader] {
            if (!guarded)
                return;
            switch (reader->feed(guarded->readAll())) {
            case HandOffMessage::Reader::State::NeedMore:
                return;
            case HandOffMessage::Reader::State::Complete:
                guarded->abort();
                receiver_(reader->text());
                return;
            case HandOffMessage::Reader::State::Invalid:
                guarded->abort();
                return;
            }
        });
        QTimer::singleShot(MessageTimeoutMs, socket, [guarded] {
            if (guarded)
                guarded->abort();
        });
    }
}
