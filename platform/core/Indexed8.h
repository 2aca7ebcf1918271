#pragma once

#include <cstdint>
#include <vector>

#include "core/Color.h"

namespace core {

// A row of `n` palette indices of one byte each, as 8-bit BMP files store them, to pixels.

// The plain loop, for every machine.
void Indexed8ToPixelsScalar(const std::uint8_t* src, Pixel* dst, std::uint32_t n,
                            const Pixel* palette);

// Every pair of indices, the first in the low byte, as its two pixels, the first in the low
// half: two pixels a load, for the way around the cache.
std::vector<std::uint64_t> PixelPairs(const Pixel* palette);

// The same pixels written around the cache, for pictures far larger than it, two at a time
// from `pairs` (made by PixelPairs from the same palette); the plain loop where the processor
// lacks AVX2.
void Indexed8ToPixelsAroundCache(const std::uint8_t* src, Pixel* dst, std::uint32_t n,
                                 const Pixel* palette, const std::uint64_t* pairs);

}  // namespace core
