// Run under a Wayland compositor (see under-weston.sh). The input is synthetic: it enters Qt
// where the compositor's pointer events would, so the compositor itself never sees a pointer.
// What the compositor shows is read back from its screen.
#include <QBackingStore>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "MainFormFixture.h"
#include "PixelCount.h"

namespace {

// Whether `part` shows, pixel for pixel, somewhere on the compositor's screen.
bool OnScreen(const QImage& part) {
    const QImage want = part.convertToFormat(QImage::Format_RGB32);
    for (int attempt = 0; attempt < 20; ++attempt) {
        Pump(100);
        QTemporaryDir dir;
        QProcess shooter;
        shooter.setWorkingDirectory(dir.path());
        shooter.start("weston-screenshooter", {});
        if (!shooter.waitForFinished(5000) || shooter.exitCode() != 0) continue;
        const QStringList shots = QDir(dir.path()).entryList({"*.png"});
        if (shots.isEmpty()) continue;
        const QImage screen =
            QImage(dir.filePath(shots.front())).convertToFormat(QImage::Format_RGB32);
        auto rowMatches = [&](int x, int y, int row) {
            const auto* s = reinterpret_cast<const QRgb*>(screen.constScanLine(y + row)) + x;
            const auto* w = reinterpret_cast<const QRgb*>(want.constScanLine(row));
            for (int i = 0; i < want.width(); ++i)
                if ((s[i] ^ w[i]) & 0xFFFFFFu) return false;
            return true;
        };
        for (int y = 0; y + want.height() <= screen.height(); ++y)
            for (int x = 0; x + want.width() <= screen.width(); ++x) {
                int row = 0;
                while (row < want.height() && rowMatches(x, y, row)) ++row;
                if (row == want.height()) return true;
            }
    }
    return false;
}

class WaylandTest : public MainFormFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "run it with under-weston.sh";
        MainFormFixture::SetUp();
    }
    int CountOf(core::Pixel p) { return ::CountOf(Surface(), p); }
};

TEST_F(WaylandTest, WindowAppearsAsDesigned) {
    EXPECT_EQ(Form1->ClientWidth(), 501);
    EXPECT_EQ(Form1->ClientHeight(), 235);
    EXPECT_EQ(Form1->Button1->BoundsRect(), TRect(416, 202, 491, 227));
    EXPECT_TRUE(OnScreen(WidgetOf(Form1)->grab().toImage()));
}

// As in a user's session, the window draws its own decorations, and so the shared memory
// it is painted into holds rows wider than its client area: each row of the client area is
// composed in place there, and the margins between them are the decorations' own.
TEST_F(WaylandTest, DecoratedWindowIsPaintedInRowsWiderThanItself) {
    QWidget* window = WidgetOf(Form1);
    EXPECT_GT(window->frameGeometry().width(), window->width());
    QPaintDevice* store = window->backingStore()->paintDevice();
    ASSERT_EQ(store->devType(), QInternal::Image);
    EXPECT_GT(static_cast<QImage*>(store)->bytesPerLine() / 4, window->width());
}

// Without a global pointer position to ask for, the stroke still starts at the press: the
// layer knows the pointer from its own window's events.
TEST_F(WaylandTest, StrokeDrawsFromThePressAndShowsOnScreen) {
    mouse().Drag({{10, 50}, {20, 50}, {20, 60}});
    EXPECT_EQ(Form1->Caption(), "20, 60");
    EXPECT_EQ(Surface().At(9, 50), kWhite);
    for (int x = 10; x < 20; ++x) EXPECT_EQ(Surface().At(x, 50), kBlack) << x;
    for (int y = 50; y < 60; ++y) EXPECT_EQ(Surface().At(20, y), kBlack) << y;
    EXPECT_EQ(CountOf(kBlack), 20);

    const QImage shown = WidgetOf(Form1)->grab().toImage();
    ASSERT_EQ(shown.pixel(15, 50) & 0xFFFFFFu, 0u);
    EXPECT_TRUE(OnScreen(shown));
}

}  // namespace
