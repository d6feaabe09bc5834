// Reading a cog file: bytes in, the text box's text out, and that text written back gives the same
// bytes; the checker's reading of the same bytes has one character a byte and one '\n' a line break.
#include "core/CogText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const BoxText box = boxTextOf(bytes);
    const EncodedCog encoded = fileBytesOf(box.utf8);
    if (!encoded.ok() || encoded.bytes != bytes)
        std::abort();
    const CogText checked = decodeCog(bytes);
    if (checked.text != withNewlines(box.utf8))
        std::abort();
    return 0;
}
