#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The message a second start sends to the running instance: a four-byte tag, the length of the
// command line in bytes (four bytes, big-endian), then the command line in UTF-8.
namespace HandOffMessage {

constexpr int MaxTextBytes = 64 * 1024;

QByteArray encode(const QString& commandLine);

// Reads a message as bytes arrive. A message that is too long, badly tagged or not UTF-8 text is
// rejected; nothing after a complete message is read.
class Reader {
public:
    enum class State { NeedMore, Complete, Invalid };

    State feed(const QByteArray& bytes);
    State state() const { return state_; }
    // The command line of a complete message.
    QString text() const { return text_; }

private:
    State state_ = State::NeedMore;
    QByteArray buffer_;
    QString text_;
};

// A whole message at once: the command line, or nothing when the message is malformed.
std::optional<QString> decode(const QByteArray& message);

}
