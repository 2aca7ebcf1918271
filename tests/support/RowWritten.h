#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "core/Color.h"

namespace testcase {

// The n pixels that `convert` writes into a row that starts `shift` pixels after a 64-byte
// boundary, of rows up to 4100 pixels; writing past the row is a failure.
template <class Convert>
std::vector<core::Pixel> RowWritten(std::size_t n, std::size_t shift, Convert convert) {
    constexpr core::Pixel kUntouched = 0x12345678;
    alignas(64) static core::Pixel out[4100 + 16];
    std::fill(std::begin(out), std::end(out), kUntouched);
    convert(out + shift);
    EXPECT_EQ(out[shift + n], kUntouched) << "wrote past the row";
    return std::vector<core::Pixel>(out + shift, out + shift + n);
}

}  // namespace testcase
