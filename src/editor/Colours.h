#pragma once

#include "core/Rgb.h"

#include <QColor>

// Colours as the settings keep them (Rgb), and as the stored 32-bit value with red in the low
// byte, green in the second and blue in the third.
namespace Colours {

inline QColor toQColor(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

inline Rgb toRgb(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

inline QColor fromStored(unsigned value)
{
    return toQColor(Rgb::fromStored(value));
}

inline unsigned toStored(const QColor& colour)
{
    return toRgb(colour).stored();
}

}
