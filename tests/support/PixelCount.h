#pragma once

#include "core/Bitmap.h"

// The colours the tests of the form look for on its surface.
inline constexpr core::Pixel kWhite = core::MakePixel(255, 255, 255);
inline constexpr core::Pixel kBlack = core::MakePixel(0, 0, 0);

// How many pixels of `bitmap` are `p`.
inline int CountOf(const core::Bitmap& bitmap, core::Pixel p) {
    int n = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) n += bitmap.At(x, y) == p;
    return n;
}
