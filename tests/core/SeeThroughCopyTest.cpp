#include "core/SeeThroughCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace core;

namespace {

const Pixel kSeeThrough = MakePixel(255, 255, 255);
const Pixel kUntouched = 0x12345678;

// Runs of every length up to a few vectors and a row's worth, in one row and in three, starting
// at every offset from a 64-byte boundary, against the definition pixel by pixel, through which
// the plain loop and the way without 512-bit vectors are checked as well: the see-through pixels
// keep the frame's or take the colour beneath, and nothing outside the runs is written.
TEST(SeeThroughCopyTest, EveryWayCopiesTheOpaquePixelsOfEachRunAlone) {
    std::mt19937 random(7);
    constexpr std::size_t kStride = 520;
    std::vector<Pixel> from(3 * kStride), frame(3 * kStride + 16);
    for (Pixel& p : from) p = random() % 2 ? kSeeThrough : MakePixel(0, 0, random() % 256);
    for (Pixel& p : frame) p = MakePixel(1, random() % 256, 3);
    for (std::size_t count :
         {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 48, 49, 64, 501})
        for (std::size_t rows : {1, 3})
            for (std::size_t shift = 0; shift < 16; ++shift)
                for (std::optional<Pixel> under :
                     {std::optional<Pixel>(), std::optional(kSeeThrough - 1)}) {
                    std::vector<Pixel> expected(frame.size(), kUntouched);
                    for (std::size_t y = 0; y < rows; ++y)
                        for (std::size_t x = 0; x < count; ++x) {
                            const std::size_t at = shift + y * kStride + x;
                            const Pixel above = from[y * kStride + x];
                            expected[at] = above != kSeeThrough ? above : under.value_or(frame[at]);
                        }
                    auto written = [&](auto copy) {
                        alignas(64) static Pixel out[3 * kStride + 16];
                        for (std::size_t i = 0; i < frame.size(); ++i) {
                            const bool inside = (i - shift) % kStride < count && i >= shift &&
                                                (i - shift) / kStride < rows;
                            out[i] = inside ? frame[i] : kUntouched;
                        }
                        copy(PixelRun<Pixel>{out + shift, std::ptrdiff_t{kStride}},
                             PixelRun<const Pixel>{from.data(), std::ptrdiff_t{kStride}});
                        return std::vector<Pixel>(out, out + frame.size());
                    };
                    SCOPED_TRACE(testing::Message()
                                 << rows << " runs of " << count << " pixels, " << shift
                                 << " from a boundary, " << (under ? "a colour" : "the frame")
                                 << " beneath");
                    EXPECT_EQ(written([&](auto to, auto of) {
                                  CopySkippingSeeThroughScalar(to, of, count, rows, kSeeThrough,
                                                               under);
                              }),
                              expected);
                    EXPECT_EQ(written([&](auto to, auto of) {
                                  CopySkippingSeeThrough(to, of, count, rows, kSeeThrough, under);
                              }),
                              expected);
                    EXPECT_EQ(written([&](auto to, auto of) {
                                  CopySkippingSeeThroughNarrow(to, of, count, rows, kSeeThrough,
                                                               under);
                              }),
                              expected);
                }
}

// Chunks of eight pixels that the ink rows call see-through are see-through, and need not be
// read: here those between two others such are not, and must not show, as a vector never holds
// more than two chunks. The rest are copied as ever, streamed or not, wherever a run starts in
// the picture's chunks and in the frame's vectors.
TEST(SeeThroughCopyTest, ChunksWithoutInkAreNotRead) {
    std::mt19937 random(11);
    constexpr std::size_t kStride = 520, kWords = (kStride + 8) / 8 / 64 + 1;
    std::vector<Pixel> from(3 * kStride);
    std::vector<std::uint64_t> ink(3 * kWords);
    for (std::int32_t column : {0, 5})
        for (std::size_t count : {1, 4, 5, 7, 8, 9, 15, 16, 17, 24, 33, 64, 501})
            for (std::size_t rows : {1, 3})
                for (std::size_t shift = 0; shift < 8; ++shift)
                    for (int way = 0; way < 3; ++way) {
                        const std::optional<Pixel> under =
                            way ? std::optional(kSeeThrough - 1) : std::nullopt;
                        std::fill(ink.begin(), ink.end(), 0);
                        std::vector<Pixel> expected(3 * kStride + 8, kUntouched);
                        std::vector<Pixel> out(expected);
                        for (std::size_t y = 0; y < rows; ++y)
                            for (std::size_t x = 0; x < count; ++x) {
                                const std::size_t chunk = (x + column) / 8,
                                                  at = shift + y * kStride + x;
                                const bool inked = (chunk + y) % 4 == 1;
                                if (inked)
                                    ink[y * kWords + chunk / 64] |= std::uint64_t{1} << chunk % 64;
                                Pixel& p = from[y * kStride + x];
                                p = random() % 2 ? kSeeThrough : MakePixel(0, 0, random() % 256);
                                out[at] = MakePixel(1, random() % 256, 3);
                                expected[at] =
                                    inked && p != kSeeThrough ? p : under.value_or(out[at]);
                                if (!inked)
                                    p = (chunk + y) % 4 == 3 ? MakePixel(9, 9, 9) : kSeeThrough;
                            }
                        SCOPED_TRACE(testing::Message()
                                     << rows << " runs of " << count << " pixels from column "
                                     << column << ", " << shift << " from a boundary, way " << way);
                        CopyHints hints{{ink.data(), static_cast<std::ptrdiff_t>(kWords), column},
                                        way == 2};
                        CopySkippingSeeThrough({out.data() + shift, std::ptrdiff_t{kStride}},
                                               {from.data(), std::ptrdiff_t{kStride}}, count, rows,
                                               kSeeThrough, under, hints);
                        EXPECT_EQ(out, expected);
                    }
}

}  // namespace
