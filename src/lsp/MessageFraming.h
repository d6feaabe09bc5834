#pragma once

#include <QByteArray>

#include <optional>

// The base protocol's framing: each message is a header block ("Content-Length: N", other headers,
// an empty line) followed by N bytes of JSON.
namespace lsp {

// Far above the largest document an editor sends (a cog may hold 1 GiB, but its JSON is larger): a
// longer message is dropped unread as it arrives.
constexpr qint64 LargestBody = qint64(1) << 30;

struct Frame {
    QByteArray body;
    // The header had no usable Content-Length or the length was wrong; body is what could be cut.
    bool malformed = false;
    // The declared length of a message longer than LargestBody, which is skipped; 0 for others.
    qint64 droppedLength = 0;
};

// Collects the bytes read from the client and cuts them into frames. A frame whose declared length
// runs into the next message's header is cut at that header, and bytes between frames that are no
// header are skipped, so that one wrong length costs only its own message.
class FrameReader {
public:
    void append(const QByteArray& bytes);
    std::optional<Frame> next();
    // Bytes waiting for the rest of their frame.
    bool hasPartialFrame() const { return buffer_.size() > start_; }

private:
    int nextHeaderFrom(int from) const;
    void consume(int end);

    QByteArray buffer_;
    int start_ = 0;        // bytes before it are consumed
    int scannedUntil_ = 0; // no next header starts before it (within the current body)
};

QByteArray frame(const QByteArray& json);

}
