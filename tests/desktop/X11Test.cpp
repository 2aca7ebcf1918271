// Run on Qt's X platform at a scale of 2, under an X server of the test's own (see
// under-xvfb.sh), whose pointer the test puts where it likes.
#include <xcb/xcb.h>

#include "CaseName.h"
#include "MainFormFixture.h"
#include "components/Cursor.h"

namespace {

using testcase::PrintTo;

struct OffWindowCase {
    const char* name;
    int deviceX, deviceY;  // on the screen of 1280 × 1024 device pixels, 640 × 512 logical
    TPoint logical;
};

class PointerOffTheWindowsTest : public MainFormFixture,
                                 public testing::WithParamInterface<OffWindowCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run it with under-xvfb.sh";
        MainFormFixture::SetUp();
        ASSERT_EQ(WidgetOf(Form1)->devicePixelRatioF(), 2) << "run with QT_SCALE_FACTOR=2";
    }
};

// Outside every window of the program the pointer is asked of the screen, and is the logical
// pixel that holds it, also where its device position lies beyond the screen's logical extent.
TEST_P(PointerOffTheWindowsTest, IsTheLogicalPixelOfTheScreenThatHoldsIt) {
    const OffWindowCase& c = GetParam();
    ASSERT_FALSE(WidgetOf(Form1)->geometry().contains(c.logical.X, c.logical.Y));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, static_cast<std::int16_t>(c.deviceX),
                     static_cast<std::int16_t>(c.deviceY));
    TPoint at{-1, -1};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.X, c.logical.X);
    EXPECT_EQ(at.Y, c.logical.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PointerOffTheWindowsTest,
    testing::Values(OffWindowCase{"RightOfTheLogicalWidth", 1101, 101, {550, 50}},
                    OffWindowCase{"BelowTheLogicalHeight", 101, 1001, {50, 500}},
                    OffWindowCase{"LastDevicePixel", 1279, 1023, {639, 511}}),
    CaseName());

}  // namespace
