/*
 * Checks which control of the form receives a mouse press and how strokes on the drawing surface
 * begin, continue and end. Gestures go through the fixture's mouse, and the outcome is read from
 * three places: the surface's Tag for a right press, the form's caption for the last point drawn
 * to, and the pixels of the surface's picture. The caption stays "Form1" as long as nothing is
 * drawn.
 */
#include "CaseName.h"
#include "ModelHarness.h"
#include "PixelCount.h"

namespace {

using testcase::PrintTo;

class MainFormTest : public ModelFormFixture {
protected:
    // The :: is needed: inside the class this member hides the free function of the same name.
    int CountOf(core::Pixel p) { return ::CountOf(Surface(), p); }
};

struct RoutingCase {
    const char* name;
    TPoint at;
    bool reachesSurface;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RoutingTest : public MainFormTest, public testing::WithParamInterface<RoutingCase> {};

TEST_P(RoutingTest, PressReachesTheTopmostControlUnderThePointer) {
    const RoutingCase& c = GetParam();
    mouse().Press(c.at, mbRight);
    EXPECT_EQ(Form1->Image2->Tag, c.reachesSurface ? 1 : 0);
}

// The sprite covers (5, 20) to (35, 40) with the right and bottom edges left out, so (34, 39) is
// its last pixel and (35, 39) already belongs to the surface.
INSTANTIATE_TEST_SUITE_P(Presses, RoutingTest,
                         testing::Values(RoutingCase{"OnTheSurface", {100, 100}, true},
                                         RoutingCase{"InsideTheSprite", {5, 20}, false},
                                         RoutingCase{"SpriteLastPixel", {34, 39}, false},
                                         RoutingCase{"JustPastTheSprite", {35, 39}, true},
                                         RoutingCase{"OnTheButton", {420, 210}, false},
                                         RoutingCase{"OnTheRadioGroup", {300, 200}, false}),
                         CaseName());

// The surface grows with the client area and the sprite stays put, while the button and the group
// keep their distance from the right and bottom edges: at a width of 601 the button ends at 591.
TEST_F(MainFormTest, AnchorsFollowTheClientArea) {
    Form1->ClientWidth = 601;
    Form1->ClientHeight = 335;
    EXPECT_EQ(Form1->Image2->BoundsRect(), TRect(0, 0, 601, 335));
    EXPECT_EQ(Form1->Button1->BoundsRect(), TRect(516, 302, 591, 327));
    EXPECT_EQ(Form1->RadioGroup1->BoundsRect(), TRect(380, 294, 509, 327));
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 35, 40));
}

TEST_F(MainFormTest, BringToFrontLetsTheSurfaceTakeTheSpritesPresses) {
    Form1->Image2->BringToFront();
    // This point lies inside the sprite, which would take the press if the order had not changed.
    mouse().Press({10, 25}, mbRight);
    EXPECT_EQ(Form1->Image2->Tag, 1);
}

TEST_F(MainFormTest, ADeletedControlLetsGoOfTheCapture) {
    auto* image = new TImage(Form1);
    image->Parent = Form1;
    image->SetBounds(100, 100, 20, 20);
    mouse().Press({110, 110});
    ASSERT_EQ(GetCaptureControl(), image);
    delete image;
    EXPECT_EQ(GetCaptureControl(), nullptr);
    // With the captured control gone, the rest of the gesture must neither reach it nor start a
    // stroke on the surface.
    mouse().Move({115, 115});
    mouse().Release({115, 115});
    EXPECT_EQ(Form1->Caption(), "Form1");
}

TEST_F(MainFormTest, PressAndReleaseAloneLeaveNoMark) {
    mouse().Move({40, 40});
    mouse().Press({50, 50});
    mouse().Release({50, 50});
    mouse().Move({60, 60});
    EXPECT_EQ(Form1->Caption(), "Form1");
    // Surface() dereferences the picture's graphic, which exists here because of the press; after
    // moves alone it is still null.
    EXPECT_EQ(CountOf(kBlack), 0);
}

TEST_F(MainFormTest, MovesWithoutAPressDrawNothing) {
    mouse().Move({40, 40});
    mouse().Move({80, 90});
    EXPECT_EQ(Form1->Caption(), "Form1");
    EXPECT_EQ(Form1->Image2->Picture->Graphic(), nullptr);
}

TEST_F(MainFormTest, AnotherButtonsReleaseEndsALeftStroke) {
    mouse().Press({10, 10});
    mouse().Move({20, 10});
    mouse().Press({20, 10}, mbRight);
    mouse().Release({20, 10}, mbRight);
    EXPECT_EQ(GetCaptureControl(), Form1->Image2);  // the left button holds it still
    // The right release has ended the stroke, so this move draws nothing although the left button
    // is down: the caption keeps the earlier point and (30, 10) stays white.
    mouse().Move({40, 10});
    EXPECT_EQ(Form1->Caption(), "20, 10");
    EXPECT_EQ(Surface().At(30, 10), kWhite);
    mouse().Release({40, 10});
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(MainFormTest, MiddleButtonDrawsAsTheLeftDoes) {
    mouse().Drag({{10, 10}, {20, 10}}, mbMiddle);
    // A line leaves out its end point, so 10 to 20 marks the ten pixels from x = 10 to 19.
    EXPECT_EQ(CountOf(kBlack), 10);
    EXPECT_EQ(Form1->Caption(), "20, 10");
}

TEST_F(MainFormTest, SurfaceKeepsTheSizeOfItsFirstUse) {
    mouse().Drag({{10, 10}, {20, 10}});
    Form1->ClientWidth = 601;
    EXPECT_EQ(Form1->Image2->Width(), 601);
    EXPECT_EQ(Surface().Width(), 501);
}

}  // namespace
