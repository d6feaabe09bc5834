#include "lsp/MessageFraming.h"

#include <algorithm>
#include <cctype>

namespace lsp {

namespace {

const QByteArray HeaderName = "content-length:";
const QByteArray HeaderEnd = "\r\n\r\n";

bool startsWithIgnoringCase(const QByteArray& bytes, int at, const QByteArray& lowerPrefix)
{
    if (at + lowerPrefix.size() > bytes.size())
        return false;
    for (int i = 0; i < lowerPrefix.size(); ++i) {
        if (char(std::tolower(static_cast<unsigned char>(bytes.at(at + i)))) != lowerPrefix.at(i))
            return false;
    }
    return true;
}

// "Content-Length:", blanks, digits and a line break: raw line breaks cannot occur inside a JSON
// string, so this marks the start of a header even in the middle of a wrongly measured body.
bool isHeaderAt(const QByteArray& bytes, int at)
{
    if (!startsWithIgnoringCase(bytes, at, HeaderName))
        return false;
    int i = at + HeaderName.size();
    while (i < bytes.size() && bytes.at(i) == ' ')
        ++i;
    const int digits = i;
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes.at(i))))
        ++i;
    return i > digits && i < bytes.size() && bytes.at(i) == '\r';
}

}

void FrameReader::append(const QByteArray& bytes)
{
    // The room a big message took is given back once it is read.
    if (start_ == buffer_.size()) {
        buffer_ = QByteArray();
        scannedUntil_ = 0;
        start_ = 0;
    } else if (start_ > 0 && start_ * 2 > buffer_.size()) {
        buffer_.remove(0, start_);
        scannedUntil_ -= start_;
        start_ = 0;
    }
    buffer_.append(bytes);
}

int FrameReader::nextHeaderFrom(int from) const
{
    const char* bytes = buffer_.constData();
    for (int at = from; at < buffer_.size(); ++at) {
        if ((bytes[at] == 'C' || bytes[at] == 'c') && isHeaderAt(buffer_, at))
            return at;
    }
    return -1;
}

void FrameReader::consume(int end)
{
    start_ = end;
    scannedUntil_ = end;
}

std::optional<Frame> FrameReader::next()
{
    // Skip whatever stands before the next header: the tail of a message whose length was too short.
    const int header = nextHeaderFrom(start_);
    // A header block before it (or before the end of what has arrived) with no usable length.
    const int blockEnd = int(buffer_.indexOf(HeaderEnd, start_));
    if (blockEnd >= 0 && (header < 0 || blockEnd < header)) {
        consume(blockEnd + int(HeaderEnd.size()));
        return Frame{QByteArray(), true};
    }
    if (header < 0) {
        // Keep a possible start of a header that is still arriving.
        start_ = std::max(start_, int(buffer_.size()) - int(HeaderName.size()) - 24);
        scannedUntil_ = start_;
        return std::nullopt;
    }
    if (header > start_)
        consume(header);
    const int headerEnd = int(buffer_.indexOf(HeaderEnd, start_));
    if (headerEnd < 0)
        return std::nullopt;
    const int bodyStart = headerEnd + int(HeaderEnd.size());

    int valueAt = start_ + int(HeaderName.size());
    const int lineEnd = int(buffer_.indexOf('\r', valueAt));
    bool ok = false;
    const qint64 length = buffer_.mid(valueAt, lineEnd - valueAt).trimmed().toLongLong(&ok);
    if (!ok) {
        consume(bodyStart);
        return Frame{QByteArray(), true};
    }
    // Its body is passed over as it arrives, as bytes that are no header.
    if (length > LargestBody) {
        consume(bodyStart);
        return Frame{QByteArray(), true, length};
    }

    // A header inside the declared body means the length was too long.
    const int scanFrom = std::max(bodyStart, scannedUntil_);
    const qint64 bodyEnd = bodyStart + length;
    const int inside = nextHeaderFrom(scanFrom);
    if (inside >= 0 && inside < bodyEnd) {
        Frame cut{buffer_.mid(bodyStart, inside - bodyStart), true};
        consume(inside);
        return cut;
    }
    if (buffer_.size() < bodyEnd) {
        scannedUntil_ = std::max(bodyStart, int(buffer_.size()) - int(HeaderName.size()) - 24);
        return std::nullopt;
    }
    Frame whole{buffer_.mid(bodyStart, int(length)), false};
    consume(int(bodyEnd));
    return whole;
}

QByteArray frame(const QByteArray& json)
{
    return "Content-Length: " + QByteArray::number(json.size()) + "\r\n\r\n" + json;
}

}
