#include "core/Composite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Ascii.h"
#include "CaseName.h"
#include "ComposedByPixel.h"

using namespace core;

namespace {

using testcase::PrintTo;

const Pixel kWhite = MakePixel(255, 255, 255);
const Pixel kBlack = MakePixel(0, 0, 0);
const Pixel kRed = MakePixel(255, 0, 0);
const Pixel kGreen = MakePixel(0, 128, 0);
const Pixel kBlue = MakePixel(0, 0, 255);

TEST(CompositeTest, LeavesOutTheSeeThroughColourAndKeepsToTheClip) {
    Bitmap frame(6, 3, kRed);
    Bitmap picture(3, 2, kWhite);
    picture.Set(1, 0, kBlack);
    picture.Set(2, 1, kGreen);
    PaintPicture(frame, TRect(0, 0, 5, 3), picture, {2, 1}, SeeThroughColor(picture));
    EXPECT_EQ(Ascii(frame), "rrrrrr\nrrr#rr\nrrrrgr\n");
    PaintPicture(frame, frame.Bounds(), picture, {-1, 0}, std::nullopt);
    EXPECT_EQ(Ascii(frame), "#.rrrr\n.gr#rr\nrrrrgr\n");
    // Placed at the end of the coordinates, where its far edge lies beyond them: nowhere.
    PaintPicture(frame, frame.Bounds(), picture, {INT32_MAX - 1, INT32_MAX - 1}, std::nullopt);
    EXPECT_EQ(Ascii(frame), "#.rrrr\n.gr#rr\nrrrrgr\n");
}

TEST(CompositeTest, SeeThroughIsTheBottomLeftPixelOrWhiteForOneBit) {
    Bitmap picture(2, 2, kRed);
    picture.Set(0, 1, kGreen);
    EXPECT_EQ(SeeThroughColor(picture), kGreen);
    picture.SetSourceBitsPerPixel(1);
    EXPECT_EQ(SeeThroughColor(picture), kWhite);
}

TEST(ComposeLayersTest, LaysTheLayersOverTheBackgroundInOrder) {
    Bitmap frame(7, 3, kBlack);
    Bitmap low(4, 2, kGreen);
    low.Set(1, 0, kWhite);
    Bitmap high(3, 3, kBlue);
    high.Set(0, 1, kWhite);
    const std::vector<Layer> layers = {
        {TRect(1, 0, 5, 3), &low, kWhite},   // one row short of its bounds
        {TRect(3, 0, 5, 3), &high, kWhite},  // a column wider than its bounds
        {TRect(0, 0, 2, 3), nullptr, std::nullopt},
    };
    ComposeLayers(frame, TRect(0, 0, 6, 3), kRed, layers);
    EXPECT_EQ(Ascii(frame), "rgrbbr#\nrgggbr#\nrrrbbr#\n");
}

// Larger cases against the plain definition, pixel by pixel.
struct LayerShape {
    TRect bounds;
    std::int32_t width = -1, height = -1;  // of the picture; none when negative
    bool seeThrough = true;
};

struct ComposeCase {
    const char* name;
    TRect clip;
    std::vector<LayerShape> layers;
    // Pixels past the end of each row before the next begins, as in a window's backing store,
    // which must stay as they were.
    std::int32_t margin = 0;
    // Pictures see-through but for short strokes here and there, with the map of their ink.
    bool ink = false;
};

// Wide enough that a band is 11 rows, so that the 30 rows take three bands.
constexpr std::int32_t kFrameWidth = 700, kFrameHeight = 30;
const TRect kWhole(0, 0, kFrameWidth, kFrameHeight);
// A frame of more than 16 MiB.
constexpr std::int32_t kLargeFrameHeight = 6100;

class ComposeLayersCases : public testing::TestWithParam<ComposeCase> {};

// Where a sparse picture of layer i holds ink: short strokes, within a triangle that grows from
// the left row by row, or from the right, so that rows have ink across spans of many widths.
bool Inked(std::int32_t x, std::int32_t y, std::int32_t i) {
    const bool within = i % 2 ? x >= 600 - 20 * y : x < 100 + 20 * y;
    return within && (x / 11 + y / 3 + i) % 4 == 0;
}

TEST_P(ComposeLayersCases, MatchTheLayersPaintedOneByOne) {
    const ComposeCase& c = GetParam();
    // Each layer's own colours, with holes of white, its see-through colour, here and there.
    std::vector<Bitmap> pictures;
    pictures.reserve(c.layers.size());
    std::vector<InkMap> maps(c.layers.size());
    std::vector<Layer> layers;
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        const LayerShape& shape = c.layers[i];
        Layer& layer = layers.emplace_back(Layer{shape.bounds, nullptr, std::nullopt});
        if (shape.seeThrough) layer.SeeThrough = kWhite;
        if (shape.width < 0) continue;
        Bitmap& picture = pictures.emplace_back(shape.width, shape.height);
        for (std::int32_t y = 0; y < shape.height; ++y)
            for (std::int32_t x = 0; x < shape.width; ++x)
                if (c.ink ? Inked(x, y, static_cast<std::int32_t>(i))
                          : (x * 7 + y * 3 + static_cast<std::int32_t>(i)) % 5 != 0)
                    picture.Set(
                        x, y,
                        MakePixel(static_cast<std::uint8_t>(40 * (i + 1)),
                                  static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)));
        layer.Picture = &picture;
        if (c.ink && shape.seeThrough) {
            maps[i].Rebuild(picture, kWhite);
            layer.Ink = &maps[i];
        }
    }
    const std::int32_t stride = kFrameWidth + c.margin;
    // With maps, in a frame that fits in the caches and in one that does not: two ways.
    for (std::int32_t height : {kFrameHeight, c.ink ? kLargeFrameHeight : kFrameHeight}) {
        SCOPED_TRACE(height);
        const Bitmap before(stride, height, MakePixel(1, 2, 3));
        Bitmap rows = before;
        ComposeLayers(PixelRows(rows.Row(0), kFrameWidth, height, stride), c.clip, kBlue, layers);
        const Bitmap expected = ComposedByPixel(
            before, Intersect(c.clip, TRect(0, 0, kFrameWidth, height)), kBlue, layers);
        int wrong = 0;
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < stride; ++x) wrong += rows.At(x, y) != expected.At(x, y);
        EXPECT_EQ(wrong, 0);
        if (!c.ink) break;
    }
}

const std::vector<LayerShape> kSpriteUnderSurface = {
    {TRect(5, 3, 105, 23), 100, 20},
    {kWhole, kFrameWidth, kFrameHeight},
    {TRect(50, 10, 60, 40), 10, 30, false},
};

INSTANTIATE_TEST_SUITE_P(
    Scenes, ComposeLayersCases,
    testing::Values(
        ComposeCase{"BackgroundAlone", kWhole, {}},
        ComposeCase{"SeeThroughLayersInOrder", kWhole, kSpriteUnderSurface},
        ComposeCase{"PartOfTheFrameAcrossBands", TRect(30, 5, 400, 27), kSpriteUnderSurface},
        // Rows of 700 pixels make bands of 11 rows: the last band starts at 24 and is cut at 28.
        ComposeCase{"ClipEndsInsideABand", TRect(0, 2, kFrameWidth, 28), kSpriteUnderSurface},
        ComposeCase{"TwoLayersAsWideAsTheFrameInBands",
                    TRect(0, 2, kFrameWidth, 28),
                    {{kWhole, kFrameWidth, kFrameHeight}, {kWhole, kFrameWidth, 20}}},
        ComposeCase{"PicturesSmallerAndLargerThanTheirBounds",
                    kWhole,
                    {{TRect(10, 2, 80, 28), 30, 10}, {TRect(60, 5, 90, 15), 100, 100, false}}},
        ComposeCase{"LayersWithoutPictures",
                    kWhole,
                    {{TRect(0, 0, 200, 30)},
                     {TRect(100, 0, 300, 30), 0, 0},
                     {TRect(150, 10, 250, 20), 100, 10}}},
        ComposeCase{"LayersBeyondTheFrame",
                    TRect(-10, -10, 800, 800),
                    {{TRect(-20, -5, 40, 10), 60, 15}, {TRect(650, 20, 760, 50), 110, 30, false}}},
        ComposeCase{"NothingOutsideAnEmptyClip", TRect(100, 10, 100, 20), kSpriteUnderSurface},
        // Rows of the picture longer than the frame's are not one run with the frame's.
        ComposeCase{"PicturesWiderThanTheFrame",
                    kWhole,
                    {{kWhole, kFrameWidth + 50, kFrameHeight},
                     {TRect(0, 5, kFrameWidth, 12), kFrameWidth + 3, 30, false}}},
        // Nor are rows that do not lie end to end: background and picture keep to the rows.
        ComposeCase{"RowsWiderThanTheFrame",
                    kWhole,
                    {{TRect(0, 10, kFrameWidth, 20), kFrameWidth, 10},
                     {TRect(0, 14, kFrameWidth, 30), kFrameWidth, 30, false}},
                    6},
        // Layers at the ends of the coordinates: their edges and their pictures' may lie
        // beyond what 32 bits hold once moved.
        ComposeCase{"LayersAtTheEndsOfTheRange",
                    kWhole,
                    {{kWhole, kFrameWidth, kFrameHeight},
                     {TRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 50, 50},
                     {TRect(INT32_MAX - 10, 0, INT32_MAX, 20), 30, 20},
                     {TRect(0, INT32_MAX - 10, 30, INT32_MAX), 30, 20},
                     {TRect(10, 3, 20, 8), 10, 5}}},
        // Pictures mostly see-through, read only where their maps show ink: strokes that end
        // inside a row and inside a chunk of the map, a layer moved off the chunks' grid.
        ComposeCase{"InkedLayersInOrder", kWhole, kSpriteUnderSurface, 0, true},
        ComposeCase{"InkedLayersPartOfTheFrame", TRect(30, 5, 403, 27), kSpriteUnderSurface, 0,
                    true},
        ComposeCase{"InkedLayersOffTheGrid",
                    kWhole,
                    {{TRect(3, 1, kFrameWidth, kFrameHeight), kFrameWidth + 5, kFrameHeight},
                     {TRect(0, 14, kFrameWidth, 30), kFrameWidth, 30}},
                    6,
                    true}),
    CaseName());

// A frame larger than the caches goes out by another way, to the same pixels.
TEST(ComposeLayersTest, AFrameLargerThanTheCachesHasTheSamePixels) {
    constexpr std::int32_t kWidth = 2100, kHeight = 2100;
    Bitmap surface(kWidth, kHeight, kWhite);
    Bitmap sprite(32, 32, kRed);
    sprite.Set(0, 31, kGreen);
    for (std::int32_t y = 100; y < 2000; ++y) surface.Set(y + 17, y, kBlue);
    InkMap ink;
    ink.Rebuild(surface, kWhite);
    const std::vector<Layer> layers = {{TRect(5, 20, 37, 52), &sprite, kGreen},
                                       {TRect(0, 0, kWidth, kHeight), &surface, kWhite, &ink}};
    const Bitmap before(kWidth, kHeight, kBlack);
    Bitmap frame = before;
    ComposeLayers(frame, TRect(1, 0, kWidth, kHeight), kBlack + 1, layers);
    EXPECT_TRUE(frame == ComposedByPixel(before, TRect(1, 0, kWidth, kHeight), kBlack + 1, layers));
}

}  // namespace
