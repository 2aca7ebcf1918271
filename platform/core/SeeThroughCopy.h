#pragma once

#include <cstddef>
#include <optional>

#include "core/Color.h"

namespace core {

// Runs of pixels, one a row, `Count` pixels each, the first at `First`, each row `Stride`
// pixels after the one before.
template <class P>
struct PixelRun {
    P* First;
    std::ptrdiff_t Stride;
};

// Copies `rows` runs of `count` pixels from `from` to `to`, all but those of the colour
// `seeThrough`: in their place goes `under` where it is given, and otherwise `to` keeps what it
// holds. The two do not overlap.

// The plain loop, for every machine.
void CopySkippingSeeThroughScalar(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                                  std::size_t rows, Pixel seeThrough, std::optional<Pixel> under);

// The same pixels, the fastest way this machine has.
void CopySkippingSeeThrough(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                            std::size_t rows, Pixel seeThrough, std::optional<Pixel> under);

}  // namespace core
