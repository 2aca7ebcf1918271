#include "ModelHarness.h"
#include "PixelCount.h"
#include "components/SystemColors.h"

namespace {

// An image of 20 × 10 at (100, 40) on the form, over the surface that holds nothing yet, with
// a white picture whose bottom row is black from the left: black is its see-through colour.
class ImageOnAFormTest : public ModelFormFixture {
protected:
    void SetUp() override {
        ModelFormFixture::SetUp();
        image = new TImage(Form1);
        image->Parent = Form1;
        image->SetBounds(100, 40, 20, 10);
        image->Canvas->PenPos = TPoint{0, 9};
        image->Canvas->LineTo(20, 9);
        FakeOf(Form1).Invalidated.clear();
    }

    // The client area as the form paints it.
    core::Bitmap Painted() {
        core::Bitmap frame(Form1->ClientWidth, Form1->ClientHeight, core::Bitmap::Unfilled{});
        Form1->PaintClientArea(frame, frame.Bounds());
        return frame;
    }

    TImage* image = nullptr;
};

// What is drawn on the image is repainted where it shows on the form, and only there.
TEST_F(ImageOnAFormTest, DrawingRepaintsWhereTheImageShowsIt) {
    image->Canvas->PenPos = TPoint{2, 3};
    image->Canvas->LineTo(6, 3);
    image->Canvas->LineTo(6, 30);  // mostly below the image
    EXPECT_EQ(FakeOf(Form1).Invalidated,
              (std::vector<TRect>{TRect(102, 43, 106, 44), TRect(106, 43, 107, 50)}));
}

TEST_F(ImageOnAFormTest, AnOpaqueImageShowsEveryPixelAndATransparentOneLeavesOutItsCorner) {
    EXPECT_EQ(Painted().At(105, 49), kBlack);
    EXPECT_EQ(Painted().At(105, 48), kWhite);
    image->Transparent = true;
    EXPECT_EQ(Painted().At(105, 49), ScreenPixel(Form1->Color));
    EXPECT_EQ(Painted().At(105, 48), kWhite);
}

}  // namespace
