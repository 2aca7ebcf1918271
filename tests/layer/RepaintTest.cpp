#include <QPaintEvent>
#include <QScreen>

#include "MainFormFixture.h"
#include "components/SystemColors.h"
#include "core/Composite.h"

using namespace core;

namespace {

// Keeps the region of every paint the window gets.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class RepaintTest : public SpriteFolderFixture {
protected:
    void SetUp() override {
        SpriteFolderFixture::SetUp();
        spy_ = std::make_unique<PaintSpy>(WidgetOf(Form1));
        Pump();
    }
    void TearDown() override {
        spy_.reset();
        SpriteFolderFixture::TearDown();
    }

    // Paints what is pending, and forgets all paints so far.
    void ForgetPaints() {
        Pump();
        spy_->painted = QRegion();
    }
    QRegion Painted() {
        Pump();
        return spy_->painted;
    }

    // The pixels where the screen, as the window system shows the window, differs from the
    // background with the sprite and the surface painted over it whole, left of the
    // windowed controls that lie on top.
    int WronglyShownPixels() {
        Bitmap layered(Form1->ClientWidth, Form1->ClientHeight, ScreenPixel(Form1->Color));
        for (TImage* image : {Form1->Image1, Form1->Image2}) {
            const Bitmap& picture = image->Picture->Graphic()->Image();
            PaintPicture(layered, image->BoundsRect(), picture, {image->Left, image->Top},
                         SeeThroughColor(picture));
        }
        QWidget* window = WidgetOf(Form1);
        const QImage shown = window->screen()
                                 ->grabWindow(window->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        if (shown.size() != QSize(layered.Width(), layered.Height())) return -1;
        int wrong = 0;
        for (int y = 0; y < layered.Height(); ++y)
            for (int x = 0; x < layered.Width(); ++x) {
                TPoint p{x, y};
                if (Form1->Button1->BoundsRect().Contains(p) ||
                    Form1->RadioGroup1->BoundsRect().Contains(p))
                    continue;
                wrong += (shown.pixel(x, y) | 0xFF000000u) != layered.At(x, y);
            }
        return wrong;
    }

private:
    std::unique_ptr<PaintSpy> spy_;
};

QRect ToQ(TRect r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TEST_F(RepaintTest, ASegmentRepaintsNoMoreThanItsPixels) {
    for (int width : {1, 3}) {
        SCOPED_TRACE(width);
        mouse().Press({100, 100});
        Form1->Image2->Canvas->Pen->Width = width;
        ForgetPaints();
        mouse().Move({140, 110});
        const QRegion painted = Painted();
        mouse().Release({140, 110});
        const int r = width / 2;
        EXPECT_FALSE(painted.isEmpty());
        EXPECT_TRUE((painted - QRect(100 - r, 100 - r, 41 + 2 * r, 11 + 2 * r)).isEmpty());
    }
}

TEST_F(RepaintTest, ANewSeeThroughColourRepaintsTheWholeSurface) {
    mouse().Press({0, 234});
    ForgetPaints();
    mouse().Move({20, 234});  // over the bottom-left pixel: black is see-through from now on
    EXPECT_TRUE((QRegion(ToQ(Form1->Image2->BoundsRect())) - Painted()).isEmpty());
    ForgetPaints();
    mouse().Move({30, 234});  // the same colour again: back to its own pixels
    EXPECT_FALSE(Painted().contains(QRect(200, 100, 1, 1)));
    mouse().Release({30, 234});
}

// What the window shows after strokes over the moving sprite, each repainted in part, is
// the background with the sprite and the surface painted over it one by one, whole.
TEST_F(RepaintTest, PartialRepaintsAddUpToTheWholePicture) {
    Init();
    Pump(250);
    mouse().Drag({{2, 2}, {60, 45}, {120, 30}, {300, 60}, {480, 220}});
    mouse().Drag({{20, 10}, {20, 60}, {200, 233}});
    Pump(250);
    Form1->Timer1->Enabled = false;
    Pump();

    EXPECT_EQ(WronglyShownPixels(), 0);
}

// A window too large for the caches reads the surface only where it holds ink: strokes, one of
// them over the bottom-left pixel, which makes another colour see-through, and a wipe show as
// they do anywhere.
TEST_F(RepaintTest, AWindowLargerThanTheCachesShowsTheWholePictureToo) {
    Form1->ClientWidth = 2500;
    Form1->ClientHeight = 1800;
    Pump();
    Init();
    Form1->Timer1->Enabled = false;
    mouse().Drag({{2, 2}, {600, 450}, {1200, 300}, {2499, 1799}});
    EXPECT_EQ(WronglyShownPixels(), 0);
    Init();
    Form1->Timer1->Enabled = false;
    mouse().Drag({{100, 1000}, {900, 1100}});
    mouse().Drag({{0, 1799}, {40, 1799}});
    mouse().Drag({{50, 1200}, {300, 1300}});
    Pump();
    EXPECT_EQ(WronglyShownPixels(), 0);
}

// A sprite moved far, to where its old place and its new one do not meet, leaves nothing
// of itself on the screen where it was.
TEST_F(RepaintTest, AMovedSpriteLeavesNothingBehind) {
    Init();
    Form1->Timer1->Enabled = false;
    Form1->Image1->Left = 300;
    Pump();
    Form1->Image1->Left = 5;
    Pump();
    EXPECT_EQ(WronglyShownPixels(), 0);
}

}  // namespace
