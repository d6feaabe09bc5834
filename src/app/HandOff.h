#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// The single-instance hand-off: the running frame listens on a per-user local socket; a second
// start sends it its command line and ends.
namespace HandOff {

// The socket's path in the program's private runtime folder; "" when there is no safe place.
QString serverName();

// true when a running instance of this user accepted the command line.
bool sendToRunning(const QString& commandLine, int timeoutMs = 3000);

}

class HandOffServer : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QString& commandLine)>;

    explicit HandOffServer(Receiver receiver, QObject* parent = nullptr);
    ~HandOffServer() override;

    // Starts listening; a socket left behind by an instance that crashed is removed first.
    // false when another running instance already listens.
    bool listen();

private:
    void acceptConnections();

    Receiver receiver_;
    QLocalServer* server_;
};
