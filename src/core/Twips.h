#pragma once

#include <cmath>

// Window placement is stored in twips, 1/1440 inch, converted with the screen's logical DPI the
// same way in both directions.
namespace Twips {

constexpr double PerInch = 1440.0;

inline double fromPixels(int pixels, double dpi)
{
    return std::round(pixels * PerInch / dpi);
}

inline long long toPixels(double twips, double dpi)
{
    return std::llround(twips * dpi / PerInch);
}

}
