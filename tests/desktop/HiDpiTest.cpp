// Run at a device pixel ratio of 2: positions stay logical, and every logical pixel of the
// client area is painted as a sharp 2 x 2 block.
#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>

#include "BmpBuilder.h"
#include "MainFormFixture.h"

namespace {

constexpr int kRatio = 2;
const Pixel kBlack = MakePixel(0, 0, 0);

class HiDpiTest : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        ASSERT_EQ(WidgetOf(Form1)->devicePixelRatioF(), kRatio) << "run with QT_SCALE_FACTOR=2";
    }

    // The client area as the screen gets it, one device pixel a pixel.
    QImage Shown() {
        QImage shown = WidgetOf(Form1)->grab().toImage();
        EXPECT_EQ(shown.size(), QSize(Form1->ClientWidth * kRatio, Form1->ClientHeight * kRatio));
        return shown;
    }

    // Each logical pixel of `area` covers exactly its block of device pixels, all of the colour
    // `expected` gives for it.
    static void ExpectBlocks(const QImage& shown, TRect area,
                             const std::function<QRgb(int, int)>& expected) {
        int wrong = 0;
        std::string first;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                for (int dy = 0; dy < kRatio; ++dy)
                    for (int dx = 0; dx < kRatio; ++dx) {
                        QRgb got = shown.pixel(x * kRatio + dx, y * kRatio + dy) | 0xFF000000u;
                        if (got == (expected(x, y) | 0xFF000000u)) continue;
                        if (wrong++ == 0)
                            first = "logical (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") device +(" + std::to_string(dx) + ", " + std::to_string(dy) +
                                    ")";
                    }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
};

TEST_F(HiDpiTest, OnePixelStrokeCoversTwoByTwoDevicePixelsPerPoint) {
    EXPECT_EQ(Form1->ClientWidth(), 501);
    EXPECT_EQ(Form1->ClientHeight(), 235);
    mouse().Drag({{10, 50}, {20, 50}, {20, 60}});
    EXPECT_EQ(Form1->Caption(), "20, 60");
    ASSERT_EQ(Surface().At(10, 50), kBlack);
    ASSERT_EQ(Surface().At(20, 59), kBlack);

    QImage shown = Shown();
    const QRgb background = shown.pixel(200 * kRatio, 100 * kRatio);
    ASSERT_NE(background | 0xFF000000u, kBlack);
    ExpectBlocks(shown, TRect(0, 40, 40, 70),
                 [&](int x, int y) { return Surface().At(x, y) == kBlack ? kBlack : background; });
}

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
