/*
 * Runs DrawMode on small images and compares the pen, the brush and the pixels, written as one
 * character each, with what is expected. The parameterized cases begin with a black stroke, so
 * that a picture shows both what a mode paints and what it leaves alone. A separate test repeats
 * the wipe and the frame with a wide pen.
 */
#include "Ascii.h"
#include "CaseName.h"
#include "ModelHarness.h"

namespace {

using testcase::PrintTo;

struct ModeCase {
    const char* name;
    int mode;
    TRect rect;
    TColor pen;
    TColor brush;
    const char* picture;  // after a black stroke along row 1
};

class DrawModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(DrawModeTest, SetsTheColoursOfItsModeAndDrawsOnlyWhereItShould) {
    const ModeCase& c = GetParam();
    TImage image(nullptr);
    image.Width = 8;
    image.Height = 5;
    image.Canvas->PenPos = TPoint{0, 1};
    image.Canvas->LineTo(8, 1);
    DrawMode(&image, c.mode, c.rect);
    EXPECT_EQ(image.Canvas->Pen->Color, c.pen);
    EXPECT_EQ(image.Canvas->Brush->Color, c.brush);
    EXPECT_EQ(image.Canvas->Pen->Width, 1);
    EXPECT_EQ(Ascii(image.Picture->Graphic()->Image()), c.picture);
}

const char* const kStrokeOnly = "........\n########\n........\n........\n........\n";

// Right and bottom lie outside a frame: {1, 0, 7, 4} inks columns 1 and 6 and rows 0 and 3. The
// white brush fills the inside, so the stroke survives only at columns 0 and 7.
INSTANTIATE_TEST_SUITE_P(
    Modes, DrawModeTest,
    testing::Values(
        ModeCase{"BluePenOnly", 0, {7, 4, 1, 1}, clBlue, clWhite, kStrokeOnly},
        ModeCase{"WipeWhite",
                 1,
                 {0, 0, 8, 5},
                 clWhite,
                 clWhite,
                 "........\n........\n........\n........\n........\n"},
        ModeCase{"GreenFrame",
                 2,
                 {1, 0, 7, 4},
                 clGreen,
                 clWhite,
                 ".gggggg.\n#g....g#\n.g....g.\n.gggggg.\n........\n"},
        ModeCase{"FrameClipped",
                 2,
                 {-2, -2, 3, 3},
                 clGreen,
                 clWhite,
                 "..g.....\n..g#####\nggg.....\n........\n........\n"},
        // Any other mode, on either side of those three, takes a black pen and draws nothing.
        ModeCase{"Three", 3, {0, 0, 8, 5}, clBlack, clWhite, kStrokeOnly},
        ModeCase{"MinusOne", -1, {0, 0, 8, 5}, clBlack, clWhite, kStrokeOnly}),
    CaseName());

TEST(DrawModeWidePenTest, FrameAfterWipeIsAWideOutlineAroundWhite) {
    TImage image(nullptr);
    image.Width = 9;
    image.Height = 8;
    image.Canvas->Pen->Width = 3;
    DrawMode(&image, 1, TRect(0, 0, 9, 8));
    DrawMode(&image, 2, TRect(2, 2, 7, 7));
    // A pen of 3 reaches one pixel to either side of its line. The sides at columns 2 and 6 thus
    // cover 1 to 3 and 5 to 7, leaving only (4, 4) white.
    EXPECT_EQ(Ascii(image.Picture->Graphic()->Image()),
              ".........\n.ggggggg.\n.ggggggg.\n.ggggggg.\n.ggg.ggg.\n.ggggggg.\n.ggggggg.\n"
              ".ggggggg.\n");
}

}  // namespace
