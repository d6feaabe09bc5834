#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// A cog's text as the editor may hold it: the bytes of a file taken one to one (first byte even),
// or UTF-8 text typed or pasted into the box (first byte odd), with '\n' between lines and any
// '\r' left in.
inline QString cogInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return QString();
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    return (data[0] & 1) ? QString::fromUtf8(rest, length) : QString::fromLatin1(rest, length);
}
