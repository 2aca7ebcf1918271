#include "core/Indexed8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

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
// 64-byte boundary, written the plain way and each way for large pictures that this
// processor runs, against each index's own colour. Every index comes up, in every place of a
// vector.
TEST(Indexed8Test, EveryWayGivesEachPixelItsIndexsColour) {
    std::mt19937 random(8);
    std::array<Pixel, 256> palette;
    for (Pixel& p : palette) p = random();
    std::vector<std::uint8_t> src(4100);
    for (auto& index : src) index = static_cast<std::uint8_t>(random());
    for (Indexed8Way way : {Indexed8Way::Plain, Indexed8Way::Pairs, Indexed8Way::Shuffles}) {
        SCOPED_TRACE(NameOf(way));
        if (!Runs(way)) continue;
        const LargeIndexed8 rows(palette.data(), way);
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
                EXPECT_EQ(written([&](Pixel* to) { rows.ToPixels(from, to, n); }), expected);
            }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)

// Which parts of the register state hold something (XGETBV with ECX = 1), where the processor
// tells.
std::optional<std::uint64_t> StateInUse() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE)) return std::nullopt;
    if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || !(a & (1u << 2))) return std::nullopt;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return std::uint64_t{high} << 32 | low;
}

// A way that leaves the upper halves of the first sixteen vector registers in use makes the
// plain SSE code after it, the next picture's decode among it, run far slower.
TEST(Indexed8Test, EveryWayLeavesTheUpperHalvesOfTheVectorsClear) {
    constexpr std::uint64_t kUpperHalves = 1u << 2 | 1u << 6;  // of ymm0-15, of zmm0-15
    if (!StateInUse()) GTEST_SKIP() << "the processor does not tell what state is in use";
    if (!Runs(Indexed8Way::Pairs) && !Runs(Indexed8Way::Shuffles))
        GTEST_SKIP() << "the processor runs no vector way";
    std::array<Pixel, 256> palette{};
    alignas(64) std::array<std::uint8_t, 200> src{};
    alignas(64) std::array<Pixel, 200> dst{};
    for (Indexed8Way way : {Indexed8Way::Pairs, Indexed8Way::Shuffles}) {
        if (!Runs(way)) continue;
        const LargeIndexed8 rows(palette.data(), way);
        rows.ToPixels(src.data(), dst.data(), 129);
        EXPECT_EQ(*StateInUse() & kUpperHalves, 0u) << NameOf(way);
    }
}

#endif

}  // namespace
