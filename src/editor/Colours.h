#pragma once

#include <QColor>

// Colours are stored as 32-bit values with red in the low byte, green in the second and blue in
// the third.
namespace Colours {

inline QColor fromStored(unsigned value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline unsigned toStored(const QColor& colour)
{
    return unsigned(colour.red()) | (unsigned(colour.green()) << 8) | (unsigned(colour.blue()) << 16);
}

}
