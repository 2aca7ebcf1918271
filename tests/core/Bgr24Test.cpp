#include "core/Bgr24.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RowWritten.h"

using namespace core;

namespace {

// Rows of every length up to a few vectors and one long one, starting at every offset from a
// 16-byte boundary, written the fast way with and without the cache, against each pixel's
// own three bytes, through which the plain loop is checked as well.
TEST(Bgr24Test, EveryWayGivesEachPixelItsOwnBytes) {
    std::mt19937 random(24);
    std::vector<std::uint8_t> src(3 * 4100);
    for (auto& byte : src) byte = static_cast<std::uint8_t>(random());
    for (std::uint32_t n : {0u, 1u, 3u, 4u, 5u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u, 63u, 4099u})
        for (std::size_t shift = 0; shift < 4; ++shift) {
            const std::uint8_t* from = src.data() + src.size() - 3 * std::size_t{n};  // to the end
            std::vector<Pixel> expected(n);
            for (std::uint32_t x = 0; x < n; ++x)
                expected[x] = MakePixel(from[3 * x + 2], from[3 * x + 1], from[3 * x]);
            auto written = [&](auto convert) { return testcase::RowWritten(n, shift, convert); };
            SCOPED_TRACE(testing::Message() << n << " pixels, " << shift << " from a boundary");
            EXPECT_EQ(written([&](Pixel* to) { Bgr24ToPixelsScalar(from, to, n); }), expected);
            EXPECT_EQ(written([&](Pixel* to) { Bgr24ToPixels(from, to, n, false); }), expected);
            EXPECT_EQ(written([&](Pixel* to) { Bgr24ToPixels(from, to, n, true); }), expected);
        }
}

}  // namespace
