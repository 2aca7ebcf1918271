// Run on Qt's X platform at a scale of 2, under an X server of the test's own (see
// under-xvfb.sh), whose pointer the test puts where it likes.
#include <xcb/xcb.h>

#include <QTest>
#include <cstdlib>

#include "CaseName.h"
#include "MainFormFixture.h"
#include "components/Cursor.h"

namespace {

using testcase::PrintTo;

xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The server's pointer to a device position on the screen, there once the server answers.
void WarpPointer(int x, int y) {
    xcb_connection_t* connection = XConnection();
    ASSERT_NE(connection, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0, static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(y));
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Notes a move of the pointer that reaches a widget.
class MoveSeen final : public QObject {
public:
    explicit MoveSeen(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) moved = true;
        return false;
    }
    bool moved = false;
};

// The server's pointer to a device position in a window, and the move the server reports of it
// delivered before the test's own input, not among it. Qt drops a move to where it last saw the
// pointer, so none may come: then a short wait passes.
void WarpPointerInto(QWidget* window, int x, int y) {
    MoveSeen seen(window);
    WarpPointer(x, y);
    static_cast<void>(QTest::qWaitFor([&] { return seen.moved; }, 250));
}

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
    WarpPointer(c.deviceX, c.deviceY);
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

// The form's window with its client area between two logical pixels, as a window manager's
// frame may place it.
class OriginBetweenPixels : public MainFormFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run it with under-xvfb.sh";
        MainFormFixture::SetUp();
        ASSERT_EQ(WidgetOf(Form1)->devicePixelRatioF(), 2) << "run with QT_SCALE_FACTOR=2";
        MoveToDevice(kOriginX, kOriginY);
    }

    static constexpr int kOriginX = 101, kOriginY = 51;

private:
    // Moves the window to an odd device position, as the X server has it, and waits until Qt
    // has seen it there.
    static void MoveToDevice(int x, int y) {
        QWidget* window = WidgetOf(Form1);
        xcb_connection_t* connection = XConnection();
        ASSERT_NE(connection, nullptr);
        const std::uint32_t place[] = {static_cast<std::uint32_t>(x),
                                       static_cast<std::uint32_t>(y)};
        xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        xcb_flush(connection);
        // Half the device position, rounded either way.
        auto there = [&] {
            const QPoint at = window->geometry().topLeft();
            return std::abs(2 * at.x() - x) == 1 && std::abs(2 * at.y() - y) == 1;
        };
        ASSERT_TRUE(QTest::qWaitFor(there, 2000)) << "the window did not move";
    }
};

// Each kind of input draws, and shows in the title, the logical pixel that holds the point
// where it is in the window.
class OriginBetweenPixelsTest : public OriginBetweenPixels,
                                public testing::WithParamInterface<InputKind> {};

TEST_P(OriginBetweenPixelsTest, StrokeTakesThePixelUnderTheInput) {
    // The press begins the line where the server has the pointer, which a finger or a pen
    // takes with it.
    WarpPointerInto(WidgetOf(Form1), kOriginX + 2 * 30, kOriginY + 2 * 40);
    Mouse input(Form1, GetParam());
    input.Drag({{30, 40}, {30, 50}});
    EXPECT_EQ(Form1->Caption(), "30, 50");
    ASSERT_NE(Form1->Image2->Picture->Graphic(), nullptr) << "nothing was drawn";
    EXPECT_EQ(Surface().At(30, 40), core::MakePixel(0, 0, 0));
    EXPECT_NE(Surface().At(29, 40), core::MakePixel(0, 0, 0));
    EXPECT_NE(Surface().At(30, 39), core::MakePixel(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OriginBetweenPixelsTest, testing::ValuesIn(kInputKinds),
                         KindName());

// Just past the window's last device column, and past its last device row, the pointer is in
// no window of the program, and is the logical pixel of the screen that holds it.
TEST_F(OriginBetweenPixels, PointerJustPastTheWindowIsOnTheScreen) {
    QWidget* window = WidgetOf(Form1);
    struct Past {
        const char* edge;
        int deviceX, deviceY;
    };
    for (Past past : {Past{"right", kOriginX + 2 * window->width(), kOriginY + 2 * 40},
                      Past{"bottom", kOriginX + 2 * 30, kOriginY + 2 * window->height()}}) {
        SCOPED_TRACE(past.edge);
        WarpPointer(past.deviceX, past.deviceY);
        TPoint at{-1, -1};
        ASSERT_TRUE(GetCursorPos(&at));
        EXPECT_EQ(at.X, past.deviceX / 2);
        EXPECT_EQ(at.Y, past.deviceY / 2);
    }
}

}  // namespace
