#include "core/InkMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"

using namespace core;

namespace {

using testcase::PrintTo;

const Pixel kWhite = MakePixel(255, 255, 255);
const Pixel kBlue = MakePixel(0, 0, 255);

// The chunks of each row as the map has them: '#' inked, '.' not.
std::string Chunks(const InkMap& map, std::int32_t width, std::int32_t height) {
    std::string shown;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; x += InkMap::kChunk) {
            const InkMap::Span span = map.InkedColumns(y, x, std::min(width, x + InkMap::kChunk));
            shown += span.Left < span.Right ? '#' : '.';
        }
        shown += '\n';
    }
    return shown;
}

struct InkCase {
    const char* name;
    std::vector<TPoint> drawn;  // blue pixels on a white picture of 21 × 2
    TRect reported;             // what the draw says it changed
    const char* chunks;
};

class InkMapCases : public testing::TestWithParam<InkCase> {};

// After a draw, the chunks that hold a changed pixel are inked, and no others, however much
// more the draw said it changed; a chunk cut short by the picture's edge counts its own pixels.
TEST_P(InkMapCases, InksTheChunksThatHoldAChangedPixel) {
    const InkCase& c = GetParam();
    Bitmap picture(21, 2, kWhite);
    InkMap map;
    map.Clear(21, 2, kWhite);
    for (TPoint p : c.drawn) picture.Set(p.X, p.Y, kBlue);
    map.Update(picture, c.reported);
    EXPECT_EQ(Chunks(map, 21, 2), c.chunks);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, InkMapCases,
    testing::Values(InkCase{"Nothing", {}, TRect(0, 0, 21, 2), "...\n...\n"},
                    InkCase{"LastOfAChunk", {{7, 0}}, TRect(7, 0, 8, 1), "#..\n...\n"},
                    InkCase{"FirstOfTheNext", {{8, 1}}, TRect(8, 1, 9, 2), "...\n.#.\n"},
                    InkCase{"ChunkCutShortByTheEdge", {{20, 1}}, TRect(20, 1, 21, 2), "...\n..#\n"},
                    InkCase{"ReportedOverMore", {{9, 0}}, TRect(0, 0, 21, 2), ".#.\n...\n"},
                    InkCase{"ReportedBeyondThePicture",
                            {{0, 1}, {16, 1}},
                            TRect(-5, -5, 50, 50),
                            "...\n#.#\n"}),
    CaseName());

// A chunk once inked stays so, though its ink is drawn over, until the picture is looked at as a
// whole: a wipe leaves nothing, and a picture not of one colour is inked where it is not plain.
TEST(InkMapTest, StaysInkedUntilLookedAtAsAWhole) {
    Bitmap picture(21, 2, kWhite);
    InkMap map;
    map.Clear(21, 2, kWhite);
    picture.Set(3, 0, kBlue);
    map.Update(picture, TRect(3, 0, 4, 1));
    picture.Set(3, 0, kWhite);
    map.Update(picture, TRect(3, 0, 4, 1));
    EXPECT_EQ(Chunks(map, 21, 2), "#..\n...\n");
    map.Rebuild(picture, kWhite);
    EXPECT_EQ(Chunks(map, 21, 2), "...\n...\n");
    picture.Set(12, 1, kBlue);
    map.Rebuild(picture, kWhite);
    EXPECT_EQ(Chunks(map, 21, 2), "...\n.#.\n");
    EXPECT_TRUE(map.Known());
    EXPECT_EQ(map.Plain(), kWhite);
}

// The columns from the first chunk with ink to the end of the last, within those asked for,
// across the words of a row's bits.
TEST(InkMapTest, InkedColumnsRunFromTheFirstChunkWithInkToTheLast) {
    Bitmap picture(1100, 1, kWhite);
    InkMap map;
    map.Clear(1100, 1, kWhite);
    for (std::int32_t x : {20, 515, 1099}) {
        picture.Set(x, 0, kBlue);
        map.Update(picture, TRect(x, 0, x + 1, 1));
    }
    struct Asked {
        std::int32_t left, right, from, to;
    };
    for (Asked a : {Asked{0, 1100, 16, 1100}, Asked{0, 16, 16, 16}, Asked{21, 1100, 21, 1100},
                    Asked{24, 512, 512, 512}, Asked{30, 520, 512, 520}, Asked{0, 514, 16, 514},
                    Asked{600, 1099, 1096, 1099}, Asked{516, 1100, 516, 1100},
                    Asked{24, 1100, 512, 1100}, Asked{0, 1096, 16, 520}}) {
        const InkMap::Span span = map.InkedColumns(0, a.left, a.right);
        SCOPED_TRACE(testing::Message() << a.left << " to " << a.right);
        EXPECT_EQ(span.Left >= span.Right ? a.right : span.Left, a.from);
        EXPECT_EQ(span.Left >= span.Right ? a.right : span.Right, a.to);
    }
}

// The rows up to the next unlike row answer as the row before them, for every span of columns
// asked for; and rows alike by their first and last chunk with ink, or by all of their bits,
// are not taken for unlike ones. Row 1 has the first and last chunks of row 0 and one more
// between them, row 2 the chunks of row 1 by other pixels.
TEST(InkMapTest, RowsBeforeTheNextUnlikeRowAnswerAlike) {
    const std::vector<std::vector<std::int32_t>> inked = {{0, 60}, {0, 27, 60}, {3, 26, 63}, {},
                                                          {},      {20},        {21}};
    const auto height = static_cast<std::int32_t>(inked.size());
    Bitmap picture(64, height, kWhite);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x : inked[static_cast<std::size_t>(y)]) picture.Set(x, y, kBlue);
    InkMap map;
    map.Rebuild(picture, kWhite);
    std::string alike(static_cast<std::size_t>(height), '.');
    for (std::int32_t y = 0; y + 1 < height; ++y)
        for (std::int32_t left = 0; left < 64; left += 4)
            for (std::int32_t right = left + 1; right <= 64; right += 5) {
                const std::int32_t unlike = map.NextUnlikeRow(y, height, left, right);
                SCOPED_TRACE(testing::Message() << "row " << y << ", " << left << " to " << right);
                ASSERT_GT(unlike, y);
                ASSERT_LE(unlike, height);
                if (unlike > y + 1) alike[static_cast<std::size_t>(y + 1)] = '#';
                const InkMap::Span first = map.InkedColumns(y, left, right);
                for (std::int32_t row = y + 1; row < unlike; ++row) {
                    EXPECT_EQ(map.InkedColumns(row, left, right).Left, first.Left) << row;
                    EXPECT_EQ(map.InkedColumns(row, left, right).Right, first.Right) << row;
                }
            }
    EXPECT_EQ(alike, ".##.#.#");
}

// A map knows nothing of a picture of another size than its own.
TEST(InkMapTest, ForgetsAPictureOfAnotherSize) {
    InkMap map;
    EXPECT_FALSE(map.Known());
    map.Clear(21, 2, kWhite);
    map.Update(Bitmap(20, 2, kWhite), TRect(0, 0, 1, 1));
    EXPECT_FALSE(map.Known());
}

}  // namespace
