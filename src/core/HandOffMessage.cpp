/*
 * Builds and reads the hand-off message. encode writes the tag, the big-endian byte count and the
 * UTF-8 text. Reader::feed gathers bytes until the header and body are in, then checks them, and
 * decode feeds one buffer to a fresh Reader. A Reader settles once: after Complete or Invalid,
 * every later feed returns that state unchanged.
 */
#include "core/HandOffMessage.h"

#include <QStringDecoder>
#include <QtEndian>

namespace HandOffMessage {

namespace {

const QByteArray Tag = QByteArrayLiteral("MRL1");
// The four tag bytes and the four length bytes.
constexpr int HeaderBytes = 8;

}

QByteArray encode(const QString& commandLine)
{
    const QByteArray text = commandLine.toUtf8();
    QByteArray message = Tag;
    char length[4];
    qToBigEndian<quint32>(quint32(text.size()), length);
    message.append(length, 4);
    message.append(text);
    return message;
}

Reader::State Reader::feed(const QByteArray& bytes)
{
    if (state_ != State::NeedMore)
        return state_;
    // Never buffers more than the longest valid message, so bytes past a complete message are
    // dropped and an endless stream cannot grow the buffer.
    buffer_.append(bytes.left(HeaderBytes + MaxTextBytes - buffer_.size()));
    if (buffer_.size() < HeaderBytes) {
        // With only part of the header, reject as soon as the bytes seen differ from the start of
        // the tag: "MR" waits, "MX" is invalid.
        if (!Tag.startsWith(buffer_.left(Tag.size())))
            state_ = State::Invalid;
        return state_;
    }
    if (!buffer_.startsWith(Tag))
        return state_ = State::Invalid;
    const quint32 length = qFromBigEndian<quint32>(buffer_.constData() + Tag.size());
    // Checked before waiting for the body, so a header claiming more than MaxTextBytes fails at
    // once instead of waiting forever.
    if (length > quint32(MaxTextBytes))
        return state_ = State::Invalid;
    if (buffer_.size() < HeaderBytes + int(length))
        return state_;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArray body = buffer_.mid(HeaderBytes, int(length));
    QString text = utf8(body);
    if (utf8.hasError() || text.contains(QChar(0)))
        return state_ = State::Invalid;
    text_ = text;
    // The buffer is emptied once its text is taken; state_ keeps any further feed out.
    buffer_.clear();
    return state_ = State::Complete;
}

std::optional<QString> decode(const QByteArray& message)
{
    Reader reader;
    // Extra bytes after a complete message are ignored, but a message cut short stays NeedMore and
    // so gives nullopt.
    if (reader.feed(message) != Reader::State::Complete)
        return std::nullopt;
    return reader.text();
}

}
