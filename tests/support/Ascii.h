#pragma once

#include <map>
#include <string>

#include "core/Bitmap.h"

namespace core {

// Pictures as text, one character a pixel and one line a row, so that a fixture shows what
// it expects: '.' white, '#' black, and the letters of a few colours.
inline char AsciiOf(Pixel p) {
    static const std::map<Pixel, char> names = {
        {MakePixel(255, 255, 255), '.'}, {MakePixel(0, 0, 0), '#'},   {MakePixel(255, 0, 0), 'r'},
        {MakePixel(0, 128, 0), 'g'},     {MakePixel(0, 0, 255), 'b'},
    };
    auto it = names.find(p);
    return it == names.end() ? '?' : it->second;
}

inline std::string Ascii(const Bitmap& bitmap) {
    std::string text;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        for (std::int32_t x = 0; x < bitmap.Width(); ++x) text += AsciiOf(bitmap.At(x, y));
        text += '\n';
    }
    return text;
}

}  // namespace core
