#pragma once

// A colour as the program keeps it: red, green and blue from 0 to 255. The settings store holds it
// as one number with red in the low byte, green in the second and blue in the third.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    static constexpr Rgb fromStored(unsigned value)
    {
        return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
    }
    constexpr unsigned stored() const
    {
        return unsigned(red & 0xFF) | (unsigned(green & 0xFF) << 8) | (unsigned(blue & 0xFF) << 16);
    }
    constexpr bool operator==(const Rgb& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};
