#include "core/Indexed8.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "RowWritten.h"

using namespace core;

namespace {

const char* NameOf(Indexed8Way way) {
    switch (way) {
        case Indexed8Way::Plain:
            return "plain";
        case Indexed8Way::Pairs:
            return "by pairs";
        case Indexed8Way::Shuffles:
            return "by shuffles";
    }
    return "?";
}

// Rows of every length up to a few vectors and one long one, starting at every pixel from a
// 64-byte boundary, written the plain way and each way around the cache that this processor
// runs, against each index's own colour. Every index comes up, in every place of a vector.
TEST(Indexed8Test, EveryWayGivesEachPixelItsIndexsColour) {
    std::mt19937 random(8);
    std::array<Pixel, 256> palette;
    for (Pixel& p : palette) p = random();
    std::vector<std::uint8_t> src(4100);
    for (auto& index : src) index = static_cast<std::uint8_t>(random());
    for (Indexed8Way way : {Indexed8Way::Plain, Indexed8Way::Pairs, Indexed8Way::Shuffles}) {
        SCOPED_TRACE(NameOf(way));
        if (!Runs(way)) continue;
        const Indexed8AroundCache around(palette.data(), way);
        for (std::uint32_t n : {0u,  1u,  2u,  3u,  7u,  8u,  9u,  15u,  16u,  17u,  23u,
                                31u, 33u, 63u, 64u, 65u, 79u, 80u, 127u, 128u, 129u, 4099u})
            for (std::size_t shift = 0; shift < 16; ++shift) {
                const std::uint8_t* from = src.data() + src.size() - n;  // to the end
                std::vector<Pixel> expected(n);
                for (std::uint32_t x = 0; x < n; ++x) expected[x] = palette[from[x]];
                auto written = [&](auto convert) {
                    return testcase::RowWritten(n, shift, convert);
                };
                SCOPED_TRACE(testing::Message() << n << " pixels, " << shift << " from a boundary");
                EXPECT_EQ(written([&](Pixel* to) {
                              Indexed8ToPixelsScalar(from, to, n, palette.data());
                          }),
                          expected);
                EXPECT_EQ(written([&](Pixel* to) { around.ToPixels(from, to, n); }), expected);
            }
    }
}

}  // namespace
