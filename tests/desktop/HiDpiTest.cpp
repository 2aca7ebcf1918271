// Run at device pixel ratios above 1: positions stay logical, and every logical pixel of the
// client area is painted as a sharp block of device pixels; at a ratio of 1.5 the blocks are
// alternately two and one device pixels across.
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "BmpBuilder.h"
#include "MainFormFixture.h"

using namespace core;

namespace {

const Pixel kBlack = MakePixel(0, 0, 0);

class HiDpiTest : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        ASSERT_GT(Ratio(), 1) << "run with QT_SCALE_FACTOR=2 or 1.5";
    }

    static qreal Ratio() { return WidgetOf(Form1)->devicePixelRatioF(); }
    // The ratio in twentieths, so that the pixels below are counted in whole numbers: a ratio
    // such as 1.1 has no exact binary fraction, and 150 × 1.1 comes out above 165.
    static int Twentieths() { return static_cast<int>(std::lround(Ratio() * 20)); }
    // The logical pixel that holds a device pixel.
    static int LogicalOf(int device) { return device * 20 / Twentieths(); }
    // The first device pixel of a logical one.
    static int FirstDeviceOf(int logical) { return (logical * Twentieths() + 19) / 20; }

    // The client area as the screen gets it, one device pixel a pixel.
    QImage Shown() {
        QImage shown = WidgetOf(Form1)->grab().toImage();
        EXPECT_EQ(shown.size(),
                  QSize(FirstDeviceOf(Form1->ClientWidth), FirstDeviceOf(Form1->ClientHeight)));
        return shown;
    }

    // Each device pixel of `area` shows the colour `expected` gives for the logical pixel that
    // holds it.
    static void ExpectBlocks(const QImage& shown, TRect area,
                             const std::function<QRgb(int, int)>& expected) {
        int wrong = 0;
        std::string first;
        for (int y = FirstDeviceOf(area.Top); y < FirstDeviceOf(area.Bottom); ++y)
            for (int x = FirstDeviceOf(area.Left); x < FirstDeviceOf(area.Right); ++x) {
                QRgb got = shown.pixel(x, y) | 0xFF000000u;
                if (got == (expected(LogicalOf(x), LogicalOf(y)) | 0xFF000000u)) continue;
                if (wrong++ == 0)
                    first = "device (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
};

// Each kind of input that draws: the mouse, a finger and a pen.
class HiDpiStrokeTest : public HiDpiTest, public testing::WithParamInterface<InputKind> {
protected:
    void SetUp() override {
        HiDpiTest::SetUp();
        input_ = std::make_unique<Mouse>(Form1, GetParam());
    }
    void TearDown() override {
        input_.reset();
        HiDpiTest::TearDown();
    }
    Mouse& input() { return *input_; }

private:
    std::unique_ptr<Mouse> input_;
};

TEST_P(HiDpiStrokeTest, OnePixelStrokeCoversTheDevicePixelsOfEachPoint) {
    EXPECT_EQ(Form1->ClientWidth(), 501);
    EXPECT_EQ(Form1->ClientHeight(), 235);
    input().Drag({{10, 50}, {20, 50}, {20, 60}});
    EXPECT_EQ(Form1->Caption(), "20, 60");
    ASSERT_NE(Form1->Image2->Picture->Graphic(), nullptr) << "nothing was drawn";
    ASSERT_EQ(Surface().At(10, 50), kBlack);
    ASSERT_EQ(Surface().At(20, 59), kBlack);

    QImage shown = Shown();
    const QRgb background = shown.pixel(FirstDeviceOf(200), FirstDeviceOf(100));
    ASSERT_NE(background | 0xFF000000u, kBlack);
    ExpectBlocks(shown, TRect(0, 40, 40, 70),
                 [&](int x, int y) { return Surface().At(x, y) == kBlack ? kBlack : background; });
}

// The pointer at every device pixel of two logical columns, so on both sides of a logical
// pixel's middle: the press, the moves and the title take the logical pixel that holds the
// pointer, or the contact point of a finger or a pen, and the stroke's pixels are painted under
// it.
TEST_P(HiDpiStrokeTest, StrokeIsPaintedUnderThePointer) {
    const qreal ratio = Ratio();
    std::vector<std::pair<int, int>> pointers;  // the device pixels pressed at, column and row
    for (int x = FirstDeviceOf(150); x < FirstDeviceOf(152); ++x) {
        const int y = FirstDeviceOf(40 + 12 * static_cast<int>(pointers.size())) +
                      (x - FirstDeviceOf(LogicalOf(x)));
        const int end = y + FirstDeviceOf(10);
        input().DragThrough({QPointF(x, y) / ratio, QPointF(x, end) / ratio});
        EXPECT_EQ(Form1->Caption(),
                  std::to_string(LogicalOf(x)) + ", " + std::to_string(LogicalOf(end)))
            << "device (" << x << ", " << end << ")";
        pointers.emplace_back(x, y);
    }
    Pump();
    const QImage shown = Shown();
    for (auto [x, y] : pointers) {
        int row = y;
        while (row < y + FirstDeviceOf(8) && (shown.pixel(x, row) | 0xFF000000u) == kBlack) ++row;
        EXPECT_EQ(row, y + FirstDeviceOf(8))
            << "device (" << x << ", " << row << ") is not painted, below the pointer at (" << x
            << ", " << y << ")";
    }
}

// The pointer, or a finger's or a pen's contact point, at every device pixel of two logical
// columns: the press, the moves and the title take the logical pixel that holds it, also at a
// ratio that does not divide evenly, where a device position over the ratio can come out a hair
// below the whole number it is (at 1.1, device pixel 33 is logical pixel 30).
TEST_P(HiDpiStrokeTest, PressMovesAndTitleTakeThePixelThatHoldsThePointer) {
    const qreal ratio = Ratio();
    int stroke = 0;
    for (int x = FirstDeviceOf(30); x < FirstDeviceOf(32); ++x, ++stroke) {
        const int y = FirstDeviceOf(40 + 12 * stroke) + (x - FirstDeviceOf(LogicalOf(x)));
        const int end = y + FirstDeviceOf(8);
        input().DragThrough({QPointF(x, y) / ratio, QPointF(x, end) / ratio});
        const std::string at = "device (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        EXPECT_EQ(Form1->Caption(),
                  std::to_string(LogicalOf(x)) + ", " + std::to_string(LogicalOf(end)))
            << at;
        const int px = LogicalOf(x), py = LogicalOf(y);
        ASSERT_NE(Form1->Image2->Picture->Graphic(), nullptr) << at << ": nothing was drawn";
        EXPECT_EQ(Surface().At(px, py), kBlack) << at;
        EXPECT_NE(Surface().At(px - 1, py), kBlack) << at;
        EXPECT_NE(Surface().At(px, py - 1), kBlack) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HiDpiStrokeTest, testing::ValuesIn(kInputKinds), KindName());

// A checkerboard blurs into mixed colours at every edge if it is scaled smoothly.
TEST_F(HiDpiTest, SpriteIsScaledWithoutBlur) {
    const Pixel kRed = MakePixel(255, 0, 0), kBlue = MakePixel(0, 0, 255);
    const Pixel kBackdrop = MakePixel(0, 255, 0);
    constexpr int kSize = 12;
    BmpPicture board{kSize, kSize, {}, {}};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            board.pixels.push_back(x == 0 && y == kSize - 1 ? kBackdrop
                                   : (x + y) % 2            ? kRed
                                                            : kBlue);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::uint8_t> bytes = BuildBmp(board);
    std::ofstream(dir.filePath("import.bmp").toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Form1->Button1Click(Form1->Button1);
    QDir::setCurrent(previous);
    Form1->Timer1->Enabled = false;
    Pump();
    ASSERT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 5 + kSize, 20 + kSize));

    // The frame's 3-pixel pen covers the first row and column, and the bottom-left pixel is the
    // see-through colour; the rest shows the board.
    ExpectBlocks(Shown(), TRect(6, 21, 5 + kSize, 19 + kSize),
                 [&](int x, int y) { return (x - 5 + y - 20) % 2 ? kRed : kBlue; });
}

}  // namespace
