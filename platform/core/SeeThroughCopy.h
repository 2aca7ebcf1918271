#pragma once

#include <cstddef>
#include <cstdint>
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

// Which chunks of eight pixels of the rows copied from may hold more than the see-through
// colour, as an InkMap has them: the bits of the first row, the words from one row's bits to the
// next's, and the column of its picture that the first pixel copied from is. The copy need not
// read what is not inked.
struct InkRows {
    const std::uint64_t* First = nullptr;
    std::ptrdiff_t Stride = 0;
    std::int32_t Column = 0;
};

// How the copy is to go.
struct CopyHints {
    InkRows Ink;  // none where First is null: every pixel is read
    // For a frame larger than the caches, where `under` is given: its pixels go out to memory
    // without being read into the cache first (with ink rows, each row filled with `under` by
    // string stores, then its inked chunks copied over it).
    bool Stream = false;
};

// Copies `rows` runs of `count` pixels from `from` to `to`, all but those of the colour
// `seeThrough` and those the ink rows, where given, show without ink: in their place goes `under`
// where it is given, and otherwise `to` keeps what it holds. The two do not overlap.

// The plain loop, for every machine.
void CopySkippingSeeThroughScalar(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                                  std::size_t rows, Pixel seeThrough, std::optional<Pixel> under,
                                  const InkRows& ink = {});

// The same pixels, the fastest way this machine has.
void CopySkippingSeeThrough(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                            std::size_t rows, Pixel seeThrough, std::optional<Pixel> under,
                            const CopyHints& hints = {});

// The same pixels by vectors of no more than 256 bits, as on a machine without AVX-512; by the
// plain loop where it lacks AVX2 as well.
void CopySkippingSeeThroughNarrow(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                                  std::size_t rows, Pixel seeThrough, std::optional<Pixel> under,
                                  const CopyHints& hints = {});

}  // namespace core
