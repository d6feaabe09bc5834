// The single-instance message a second start sends: any bytes, whole or in pieces.
#include "FuzzInput.h"

#include "core/HandOffMessage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char*>(data), int(size));
    const auto whole = HandOffMessage::decode(message);

    // Fed in pieces of growing size, the reader comes to the same result.
    HandOffMessage::Reader reader;
    int at = 0;
    for (int piece = 1; at < message.size(); ++piece) {
        reader.feed(message.mid(at, piece));
        at += piece;
    }
    const bool complete = reader.state() == HandOffMessage::Reader::State::Complete;
    if (complete != whole.has_value() || (complete && reader.text() != *whole))
        std::abort();
    if (whole && HandOffMessage::decode(HandOffMessage::encode(*whole)) != whole)
        std::abort();
    return 0;
}
