#pragma once

#include <cstdint>

namespace core {

// 0x00BBGGRR. Values with the top byte 0xFF name a system colour by index instead.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

constexpr bool IsSystemColor(TColor color) {
    return (static_cast<std::uint32_t>(color) >> 24) == 0xFF;
}

// A bitmap pixel: 0xFFRRGGBB, the top byte always 0xFF, so that a row of pixels is directly
// a row of an opaque 32-bit RGB image of the window system.
using Pixel = std::uint32_t;

constexpr Pixel kOpaque = 0xFF000000u;

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return kOpaque | (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

// Only for RGB colours; system colours are resolved by the window system first.
constexpr Pixel RgbPixel(TColor color) {
    auto c = static_cast<std::uint32_t>(color);
    return MakePixel(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace core
