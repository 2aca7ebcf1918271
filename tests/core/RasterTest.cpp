/*
 * Draws lines and rectangles into small bitmaps and compares the whole picture with one written
 * out as text, a character per pixel and a newline after each row, so a stray pixel anywhere fails
 * the case. Each table runs through one test body. The line cases start from white and also check
 * the rectangle that DrawLine returns; the rectangle cases start from red, so that outline, fill
 * and untouched pixels all look different. A separate test draws between very distant end points,
 * where what matters is that drawing ends at all.
 */
#include "core/Raster.h"

#include <gtest/gtest.h>
#include "CaseName.h"

#include "Ascii.h"

using namespace core;

namespace {

using testcase::PrintTo;

// In the expected pictures white shows as '.', black as '#', red as 'r' and green as 'g'.
const Pixel kWhite = MakePixel(255, 255, 255);
const Pixel kBlack = MakePixel(0, 0, 0);
const Pixel kRed = MakePixel(255, 0, 0);
const Pixel kGreen = MakePixel(0, 128, 0);

struct LineCase {
    const char* name;
    TPoint from, to;
    // At 1 the pixel at `to` is left out; at 3 both end points are covered, with one more pixel on
    // every side.
    int width;
    const char* expected;  // 8 × 5
};

class LineTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineTest, LaysDownThePixelsOfTheGdiRules) {
    const LineCase& c = GetParam();
    // No colour is given here: the cases rely on a new bitmap being white, which the check below
    // takes as unchanged.
    Bitmap bitmap(8, 5);
    TRect changed = DrawLine(bitmap, c.from, c.to, {kBlack, c.width});
    EXPECT_EQ(Ascii(bitmap), c.expected);

    // The reported rectangle is exactly the box around what changed.
    TRect box;
    // The right and bottom of a TRect lie outside it, so one pixel is a rectangle that reaches to
    // x + 1 and y + 1. Pixels 1 to 4 of row 1 give (1, 1, 5, 2).
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            if (bitmap.At(x, y) != kWhite) box = Unite(box, TRect(x, y, x + 1, y + 1));
    // If nothing was drawn, box is still a default TRect, and DrawLine must return one equal to
    // it.
    EXPECT_EQ(changed, box);
}

// From (0, 0) to (4, 2) the row is x / 2: columns 1 and 3 fall on 0.5 and 1.5 and go up to rows 0
// and 1. Drawn backwards the ties fall the same way, and only the end left out changes.
// SteepAcrossTheRightEdge has column 6 + 0.75 y, so 6, 7, 7 (from 7.5) and then 8, which is
// outside. The line from the far corner spans 2,147,483,649 columns, more than a signed 32-bit
// difference can hold.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    testing::Values(LineCase{"HorizontalLeavesOutTheEnd",
                             {1, 1},
                             {5, 1},
                             1,
                             "........\n.####...\n........\n........\n........\n"},
                    LineCase{"LeftwardsLeavesOutTheEnd",
                             {5, 1},
                             {1, 1},
                             1,
                             "........\n..####..\n........\n........\n........\n"},
                    LineCase{"VerticalLeavesOutTheEnd",
                             {2, 0},
                             {2, 4},
                             1,
                             "..#.....\n..#.....\n..#.....\n..#.....\n........\n"},
                    LineCase{"DiagonalOnePixelPerStep",
                             {0, 0},
                             {3, 3},
                             1,
                             "#.......\n.#......\n..#.....\n........\n........\n"},
                    // Half-way rows go to the upper pixel, whichever way the line runs.
                    LineCase{"FlatTiesGoUp",
                             {0, 0},
                             {4, 2},
                             1,
                             "##......\n..##....\n........\n........\n........\n"},
                    LineCase{"FlatTiesGoUpBackwards",
                             {4, 2},
                             {0, 0},
                             1,
                             ".#......\n..##....\n....#...\n........\n........\n"},
                    // Half-way columns go to the left pixel.
                    LineCase{"SteepTiesGoLeft",
                             {0, 0},
                             {2, 4},
                             1,
                             "#.......\n#.......\n.#......\n.#......\n........\n"},
                    LineCase{"ToItselfDrawsNothing",
                             {3, 3},
                             {3, 3},
                             1,
                             "........\n........\n........\n........\n........\n"},
                    LineCase{"ClippedAtTheEdges",
                             {-5, 2},
                             {3, 2},
                             1,
                             "........\n........\n###.....\n........\n........\n"},
                    LineCase{"WhollyOutsideDrawsNothing",
                             {-9, -1},
                             {20, -1},
                             1,
                             "........\n........\n........\n........\n........\n"},
                    // Lines from beyond the far edges: a step past the last column would
                    // land at the start of the next row, a step past the last row outside
                    // the picture.
                    LineCase{"LeftwardsFromBeyondTheRightEdge",
                             {11, 1},
                             {3, 1},
                             1,
                             "........\n....####\n........\n........\n........\n"},
                    LineCase{"UpwardsFromBeyondTheBottomEdge",
                             {2, 7},
                             {2, 1},
                             1,
                             "........\n........\n..#.....\n..#.....\n..#.....\n"},
                    LineCase{"SteepAcrossTheRightEdge",
                             {6, 0},
                             {9, 4},
                             1,
                             "......#.\n.......#\n.......#\n........\n........\n"},
                    LineCase{"FlatAcrossTheBottomEdge",
                             {0, 3},
                             {7, 6},
                             1,
                             "........\n........\n........\n##......\n..##....\n"},
                    // From near the far corner of the coordinates: the start of the steps
                    // inside, some 2^63 off the line's own start, is worked out exactly.
                    LineCase{"SteepFromTheFarCorner",
                             {-2'032'540'675, -2'147'483'647},
                             {114'942'974, 121'443'153},
                             1,
                             "....#...\n.....#..\n......#.\n.......#\n........\n"},
                    // A wide pen is centred on the path, with round ends past both end points.
                    LineCase{"WidePenCoversBothEnds",
                             {2, 2},
                             {5, 2},
                             3,
                             "........\n.######.\n.######.\n.######.\n........\n"},
                    LineCase{"WidePenDotIsASquare",
                             {3, 2},
                             {3, 2},
                             3,
                             "........\n..###...\n..###...\n..###...\n........\n"},
                    LineCase{"WidePenClipped",
                             {0, 0},
                             {0, 0},
                             3,
                             "##......\n##......\n........\n........\n........\n"}),
    CaseName());

// Nothing is timed: walking some four billion steps one by one would show as a test that hardly
// ends. The differences of the coordinates, 4,000,000,000, also exceed a signed 32-bit integer.
// The pixels checked are on the first line; the second takes the wide pen over the same distance.
// As a plain TEST it belongs to the suite LineTest, apart from the parameterised Lines/LineTest,
// so the two may have different fixtures.
TEST(LineTest, FarAwayEndPointsFinishAtOnce) {
    Bitmap bitmap(8, 5);
    DrawLine(bitmap, {-2'000'000'000, 2}, {2'000'000'000, 2}, {kBlack, 1});
    DrawLine(bitmap, {-2'000'000'000, -2'000'000'000}, {2'000'000'000, 2'000'000'000}, {kBlack, 3});
    EXPECT_EQ(bitmap.At(0, 2), kBlack);
    EXPECT_EQ(bitmap.At(7, 2), kBlack);
}

struct RectangleCase {
    const char* name;
    // Right and bottom are exclusive, and the corners may come in either order.
    TRect rect;
    int width;
    const char* expected;  // 10 × 8, red before
};

class RectangleTest : public testing::TestWithParam<RectangleCase> {};

// The pen is green and the fill white over a red bitmap, so an unfilled inside would show as 'r'
// and a fill that spills over the outline as '.'.
TEST_P(RectangleTest, StrokesAndFills) {
    const RectangleCase& c = GetParam();
    Bitmap bitmap(10, 8, kRed);
    DrawRectangle(bitmap, c.rect, {kGreen, c.width}, kWhite);
    EXPECT_EQ(Ascii(bitmap), c.expected);
}

// The rectangle (1, 1, 5, 4) has its outline on columns 1 and 4 and rows 1 and 3, which leaves two
// pixels to fill. With the pen of 3, (2, 2, 9, 8) has its outline centred on columns 2 and 8 and
// rows 2 and 7: green takes columns 1 to 3 and 7 to 9, and the fill keeps columns 4 to 6 of rows 4
// and 5. The empty case is three rows high but no columns wide, and even its outline is not drawn.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, RectangleTest,
    testing::Values(
        RectangleCase{"RightAndBottomLieOutside",
                      {1, 1, 5, 4},
                      1,
                      "rrrrrrrrrr\nrggggrrrrr\nrg..grrrrr\nrggggrrrrr\nrrrrrrrrrr\nrrrrrrrrrr\n"
                      "rrrrrrrrrr\nrrrrrrrrrr\n"},
        RectangleCase{"CornersInAnyOrder",
                      {5, 4, 1, 1},
                      1,
                      "rrrrrrrrrr\nrggggrrrrr\nrg..grrrrr\nrggggrrrrr\nrrrrrrrrrr\nrrrrrrrrrr\n"
                      "rrrrrrrrrr\nrrrrrrrrrr\n"},
        RectangleCase{"WidePenCentredOnTheOutline",
                      {2, 2, 9, 8},
                      3,
                      "rrrrrrrrrr\nrggggggggg\nrggggggggg\nrggggggggg\nrggg...ggg\nrggg...ggg\n"
                      "rggggggggg\nrggggggggg\n"},
        RectangleCase{"ClippedToThePicture",
                      {-3, -3, 4, 3},
                      1,
                      "...grrrrrr\n...grrrrrr\nggggrrrrrr\nrrrrrrrrrr\nrrrrrrrrrr\nrrrrrrrrrr\n"
                      "rrrrrrrrrr\nrrrrrrrrrr\n"},
        RectangleCase{"EmptyDrawsNothing",
                      {3, 3, 3, 6},
                      1,
                      "rrrrrrrrrr\nrrrrrrrrrr\nrrrrrrrrrr\nrrrrrrrrrr\nrrrrrrrrrr\nrrrrrrrrrr\n"
                      "rrrrrrrrrr\nrrrrrrrrrr\n"}),
    CaseName());

}  // namespace
