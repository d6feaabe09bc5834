// Reading a cog file: bytes in, text out, and the text written back gives the same bytes.
#include "document/CogText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const CogText text = decodeCog(bytes);
    const EncodedCog encoded =
        encodeCog(text.text, [&text](int i) { return i < text.breaks.size() ? text.breaks.at(i) : text.style; });
    if (!encoded.ok() || encoded.bytes != bytes)
        std::abort();
    return 0;
}
