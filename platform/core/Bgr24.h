#pragma once

#include <cstdint>

#include "core/Color.h"

namespace core {

// A row of `n` pixels of three bytes each, blue, green, red, as BMP files store them, to
// opaque pixels.

// The plain loop, for every machine.
void Bgr24ToPixelsScalar(const std::uint8_t* src, Pixel* dst, std::uint32_t n);

// The same pixels, the fastest way this machine has. `bypassCache` writes them around the
// cache, for pictures far larger than it, which gain nothing from its keeping their first rows
// while they evict everything else; those stores are left unfenced (FenceStreamedStores).
void Bgr24ToPixels(const std::uint8_t* src, Pixel* dst, std::uint32_t n, bool bypassCache);

}  // namespace core
