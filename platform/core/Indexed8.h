#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Color.h"

namespace core {

// A row of `n` palette indices of one byte each, as 8-bit BMP files store them, to pixels.

// The plain loop, for every machine.
void Indexed8ToPixelsScalar(const std::uint8_t* src, Pixel* dst, std::uint32_t n,
                            const Pixel* palette);

// The ways of writing such rows for pictures far larger than the cache.
enum class Indexed8Way {
    Plain,     // the plain loop
    Pairs,     // two pixels a load from a table of every pair of indices, stored around the
               // cache so that the table stays in it (AVX2)
    Shuffles,  // the palette held in registers, 64 pixels a shuffle, stored around the cache
               // (AVX-512 VBMI)
};

// Whether this processor has what a way needs.
bool Runs(Indexed8Way way);

// A palette made ready for one way of writing the rows of a large picture: a table of every
// pair of its pixels, or its bytes laid out for the shuffles. Made once a picture, as it
// costs more than a row.
class LargeIndexed8 {
public:
    // The fastest way that this processor runs.
    explicit LargeIndexed8(const Pixel* palette);
    // `way`, or the plain loop where the processor lacks what it needs.
    LargeIndexed8(const Pixel* palette, Indexed8Way way);

    // Stores that go around the cache are left unfenced (FenceStreamedStores).
    void ToPixels(const std::uint8_t* src, Pixel* dst, std::uint32_t n) const;
    // Whether the rows are stored around the cache, which goes faster into pages laid in
    // before the first pixel.
    bool StoresAroundCache() const { return way_ != Indexed8Way::Plain; }

private:
    Indexed8Way way_;
    const Pixel* palette_;
    std::vector<std::uint64_t> pairs_;  // Pairs: the two pixels of indices first | second << 8
    std::array<std::uint8_t, 1024> planes_{};  // Shuffles: each channel's 256 bytes, blue first
};

}  // namespace core
