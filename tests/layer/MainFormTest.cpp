#include <QDir>
#include <QFontInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>

#include "CaseName.h"
#include "MainFormFixture.h"
#include "PixelCount.h"
#include "components/Cursor.h"

namespace {

using testcase::PrintTo;

class MainFormTest : public MainFormFixture {
protected:
    int CountOf(core::Pixel p) { return ::CountOf(Surface(), p); }
};

// The window, its controls and their captions as the window system has them: what the
// design asks for must have reached the screen, not only the components' properties.
TEST_F(MainFormTest, OpensAsDesigned) {
    QWidget* window = WidgetOf(Form1);
    EXPECT_EQ(window->windowTitle(), "Form1");
    EXPECT_EQ(window->pos(), QPoint(192, 130));
    EXPECT_EQ(window->size(), QSize(501, 235));
    QWidget* button = WidgetOf(Form1->Button1);
    EXPECT_EQ(button->geometry(), QRect(416, 202, 75, 25));
    EXPECT_EQ(button->property("text").toString(), "Init");
    EXPECT_EQ(WidgetOf(Form1->RadioGroup1)->geometry(), QRect(280, 194, 129, 33));
    // The design's font is 11 pixels high; every caption is drawn in it.
    for (QWidget* w : {window, button, WidgetOf(Form1->RadioGroup1)})
        EXPECT_EQ(QFontInfo(w->font()).pixelSize(), 11) << w->metaObject()->className();

    EXPECT_EQ(Form1->Image2->BoundsRect(), TRect(0, 0, 501, 235));
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(5, 20, 35, 40));
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 100u);
    EXPECT_EQ(Form1->Image2->Picture->Graphic(), nullptr);
    EXPECT_EQ(Form1->GraphicControls(),
              (std::vector<TGraphicControl*>{Form1->Image2, Form1->Image1}));

    // Two radio buttons side by side, "1" chosen, without a group caption; the button has the
    // focus.
    auto radios = WidgetOf(Form1->RadioGroup1)->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(radios[0]->text(), "1");
    EXPECT_EQ(radios[1]->text(), "2");
    EXPECT_TRUE(radios[0]->isChecked());
    EXPECT_EQ(QFontInfo(radios[0]->font()).pixelSize(), 11);
    EXPECT_EQ(radios[0]->y(), radios[1]->y());
    EXPECT_GE(radios[1]->x(), radios[0]->geometry().right());
    EXPECT_EQ(Form1->RadioGroup1->Caption(), "");
    window->activateWindow();
    Pump();
    EXPECT_EQ(QApplication::focusWidget(), button);
}

// The items are as high as the group's font makes them, the design's font that the group takes
// over from the form, and a resize there and back leaves them where they were at start.
TEST_F(MainFormTest, RadioItemsFollowTheDesignFontAndStayPutOverAResize) {
    auto radios = WidgetOf(Form1->RadioGroup1)->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    auto placed = [&] { return std::vector<QRect>{radios[0]->geometry(), radios[1]->geometry()}; };
    const std::vector<QRect> atStart = placed();

    QFont design(QString::fromStdString(Form1->Font->Name));
    design.setPixelSize(-Form1->Font->Height);
    QRadioButton probe("1");
    probe.setFont(design);
    EXPECT_EQ(radios[0]->font(), design);
    for (const QRect& item : atStart) EXPECT_EQ(item.height(), probe.sizeHint().height());

    Form1->ClientWidth = 502;
    Pump();
    Form1->ClientWidth = 501;
    Pump();
    EXPECT_EQ(placed(), atStart);
}

// Each kind of input that draws, the left button's stand-ins through the window system's own
// queue as the mouse's is.
class StrokeTest : public MainFormTest, public testing::WithParamInterface<InputKind> {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        input_ = std::make_unique<Mouse>(Form1, GetParam());
    }
    void TearDown() override {
        input_.reset();
        MainFormTest::TearDown();
    }
    Mouse& input() { return *input_; }

private:
    std::unique_ptr<Mouse> input_;
};

TEST_P(StrokeTest, DrawsOnePixelSegmentsWithoutTheirEndAndRetitles) {
    input().Drag({{10, 50}, {20, 50}, {20, 60}});
    EXPECT_EQ(Form1->Caption(), "20, 60");
    for (int x = 10; x < 20; ++x) EXPECT_EQ(Surface().At(x, 50), kBlack) << x;
    for (int y = 50; y < 60; ++y) EXPECT_EQ(Surface().At(20, y), kBlack) << y;
    EXPECT_EQ(Surface().At(20, 60), kWhite);
    EXPECT_EQ(CountOf(kBlack), 20);
    EXPECT_EQ(Form1->Image2->Tag, 0);
    EXPECT_EQ(Shown({15, 50}) & 0xFFFFFF, 0u);
}

// Notes the events of the kinds it watches, as any object receives them.
class EventLog : public QObject {
public:
    explicit EventLog(std::vector<QEvent::Type> kinds) : kinds_(std::move(kinds)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EventLog() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::vector<QEvent::Type> seen;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver->isWidgetType() &&
            std::find(kinds_.begin(), kinds_.end(), event->type()) != kinds_.end())
            seen.push_back(event->type());
        return false;
    }

private:
    std::vector<QEvent::Type> kinds_;
};

// Each move's title reaches the window behind the repaint that the move asked for.
TEST_F(MainFormTest, TitleOfAMoveFollowsItsRepaint) {
    mouse().Press({10, 50});
    EventLog log({QEvent::UpdateRequest, QEvent::WindowTitleChange});
    mouse().Move({20, 50});
    Pump();
    EXPECT_EQ(WidgetOf(Form1)->windowTitle(), "20, 50");
    EXPECT_EQ(log.seen,
              (std::vector<QEvent::Type>{QEvent::UpdateRequest, QEvent::WindowTitleChange}));
}

// Of titles set before the event loop turns, the last alone is sent; one that is still on its
// way when the form goes is dropped with it.
TEST_F(MainFormTest, TitlesSetMeanwhileAreSentOnceOrDroppedWithTheForm) {
    EventLog log({QEvent::WindowTitleChange});
    for (const char* title : {"1, 1", "2, 2", "3, 3"}) Form1->Caption = title;
    Pump();
    EXPECT_EQ(WidgetOf(Form1)->windowTitle(), "3, 3");
    EXPECT_EQ(log.seen.size(), 1u);

    Form1->Caption = "4, 4";
    delete Form1;
    Form1 = nullptr;
    Pump();
    EXPECT_EQ(log.seen.size(), 1u);
}

// Titles set faster than a screen shows frames are held back and sent as one, the latest, once
// the interval since the last is up; it is never lost.
TEST_F(MainFormTest, TitlesOfAQuickStrokeGoAtTheScreensPaceAndTheLastArrives) {
    EventLog log({QEvent::WindowTitleChange});
    Form1->Caption = "1, 1";
    Pump();
    QElapsedTimer since;
    since.start();
    for (const char* title : {"2, 2", "3, 3", "4, 4"}) {
        Form1->Caption = title;
        Pump();
    }
    // On a machine so slow that the interval has passed, one of them may have gone already.
    if (!since.hasExpired(10)) {
        EXPECT_EQ(log.seen.size(), 1u);
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return WidgetOf(Form1)->windowTitle() == "4, 4"; }, 1000));
    EXPECT_LE(log.seen.size(), 3u);
}

// A title held back when the window leaves the screen does not come back later: the one set
// while it is hidden stands, and so does the next once it is shown again.
TEST_F(MainFormTest, TitlesHeldWhenTheWindowHidesAreDropped) {
    QWidget* window = WidgetOf(Form1);
    Form1->Caption = "1, 1";
    Form1->Caption = "2, 2";
    window->hide();
    Form1->Caption = "3, 3";
    EXPECT_EQ(window->windowTitle().toStdString(), "3, 3");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->windowHandle()));
    Pump(50);
    EXPECT_EQ(window->windowTitle().toStdString(), "3, 3");
    Form1->Caption = "4, 4";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == "4, 4"; }, 1000));
    Pump(50);
    EXPECT_EQ(window->windowTitle().toStdString(), "4, 4");
}

TEST_P(StrokeTest, LeftCaptureFollowsThePointerOutOfTheWindow) {
    input().Press({10, 40});
    input().Move({-12, 40});
    EXPECT_EQ(Form1->Caption(), "-12, 40");
    EXPECT_EQ(Surface().At(0, 40), kBlack);
    input().Move({30, 300});
    EXPECT_EQ(Form1->Caption(), "30, 300");
    input().Release({30, 300});
    EXPECT_EQ(Form1->Image2->Tag, 0);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    // Over the surface again, the pointer moves without drawing.
    input().Move({40, 60});
    EXPECT_EQ(Form1->Caption(), "30, 300");
}

// A stroke that ends over a control ends there: the surface keeps its input to the release,
// and Init, which never saw the press, does not run.
TEST_P(StrokeTest, StrokeEndingOverAControlEndsThere) {
    const QRect init = WidgetOf(Form1->Button1)->geometry();
    const TPoint over{init.center().x(), init.center().y()};
    const String title = std::to_string(over.X) + ", " + std::to_string(over.Y);
    input().Press({10, 100});
    input().Move(over);
    EXPECT_EQ(Form1->Caption(), title);
    input().Release(over);
    EXPECT_EQ(Form1->Image2->Tag, 0);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_TRUE(ShownBoxes().empty());
    input().Move({40, 60});
    EXPECT_EQ(Form1->Caption(), title);
}

// A tap on Init runs it, where no sprite is found, so that it shows itself by its error box;
// a tap on a radio item chooses it.
TEST_P(StrokeTest, TapOnARadioItemChoosesItAndOnInitRunsIt) {
    QWidget* second = WidgetOf(Form1->RadioGroup1)->findChildren<QRadioButton*>().at(1);
    const QPoint item = second->mapTo(WidgetOf(Form1), second->rect().center());
    input().Press({item.x(), item.y()});
    input().Release({item.x(), item.y()});
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 1);

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(empty.path());
    const QRect init = WidgetOf(Form1->Button1)->geometry();
    input().Press({init.center().x(), init.center().y()});
    input().Release({init.center().x(), init.center().y()});
    QDir::setCurrent(previous);
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, "Cannot open file import2.bmp.");
}

// Where the window system cannot be asked for the pointer's position (here, off X), it is
// where the pointer, the finger or the pen was last seen.
TEST_P(StrokeTest, PointerPositionIsWhereTheInputWasLastSeen) {
    input().Press({10, 50});
    input().Move({25, 55});
    TPoint screen{-1, -1};
    ASSERT_TRUE(GetCursorPos(&screen));
    EXPECT_EQ(Form1->ScreenToClient(screen), TPoint(25, 55));
    input().Release({25, 55});
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrokeTest, testing::ValuesIn(kInputKinds), KindName());

// A second finger while the first touches starts no stroke of its own and moves nothing; the
// first goes on drawing, and lifting the second ends nothing.
TEST_F(MainFormTest, SecondFingerNeitherStartsAStrokeNorMovesThePen) {
    Mouse touch(Form1, InputKind::Touch);
    touch.Press({10, 50});
    touch.Move({20, 50});
    touch.Finger(1, QEventPoint::State::Pressed, {100, 120});
    touch.Finger(1, QEventPoint::State::Updated, {140, 120});
    EXPECT_EQ(Form1->Caption(), "20, 50");
    touch.Move({20, 60});
    touch.Finger(1, QEventPoint::State::Released, {140, 120});
    touch.Move({30, 60});
    EXPECT_EQ(Form1->Image2->Tag, 1);
    touch.Release({30, 60});
    EXPECT_EQ(Form1->Caption(), "30, 60");
    EXPECT_EQ(CountOf(kBlack), 30);
    for (int x = 100; x < 140; ++x) EXPECT_NE(Surface().At(x, 120), kBlack) << x;
}

// The pen's pressure, tilt and buttons change nothing: its stroke is the mouse's, one pixel wide
// before Init; and a pen that hovers draws nothing and moves nothing.
TEST_F(MainFormTest, PenPressureTiltAndButtonsChangeNothingAndHoveringDrawsNothing) {
    Mouse pen(Form1, InputKind::Pen);
    pen.Move({50, 50});
    pen.Move({80, 50});
    EXPECT_EQ(Form1->Image2->Picture->Graphic(), nullptr) << "drawn on";
    EXPECT_EQ(Form1->Caption(), "Form1");
    pen.SetPen(1.0, 60, -40, Qt::NoButton);
    pen.Press({10, 50});
    pen.Move({20, 50});
    pen.SetPen(0.1, -60, 40, Qt::RightButton);
    pen.Move({20, 60});
    pen.SetPen(0.7, 0, 0, Qt::MiddleButton);
    pen.Move({30, 60});
    pen.SetPen(0.7, 0, 0, Qt::NoButton);
    EXPECT_EQ(Form1->Image2->Tag, 1);
    pen.Release({30, 60});
    EXPECT_EQ(Form1->Image2->Tag, 0);
    EXPECT_EQ(Form1->Caption(), "30, 60");
    EXPECT_EQ(CountOf(kBlack), 30);
    EXPECT_EQ(Surface().At(10, 49), kWhite);
    EXPECT_EQ(Surface().At(10, 51), kWhite);
    pen.Move({60, 100});
    EXPECT_EQ(Form1->Caption(), "30, 60");
}

TEST_F(MainFormTest, ReleaseTheSurfaceNeverSawKeepsThePenDown) {
    mouse().Press({50, 50}, Qt::RightButton);
    mouse().Move({60, 50});
    mouse().Move({-20, 50});  // off the window: unseen without a capture
    mouse().Release({-20, 50}, Qt::RightButton);
    EXPECT_EQ(Form1->Image2->Tag, 1);
    EXPECT_EQ(Form1->Caption(), "60, 50");
    mouse().Move({70, 50});  // no button held: still draws
    EXPECT_EQ(Form1->Caption(), "70, 50");
    EXPECT_EQ(Surface().At(65, 50), kBlack);
    mouse().Press({70, 50}, Qt::MiddleButton);
    mouse().Release({70, 50}, Qt::MiddleButton);
    mouse().Move({90, 90});
    EXPECT_EQ(Form1->Caption(), "70, 50");
}

TEST_F(MainFormTest, StrokeOverTheBottomLeftPixelChangesTheSeeThroughColour) {
    mouse().Drag({{10, 10}, {20, 10}});
    const QRgb background = Shown({200, 100});
    EXPECT_NE(background, 0xFFFFFFFFu);
    mouse().Drag({{0, 234}, {5, 234}});
    EXPECT_EQ(Shown({200, 100}), 0xFFFFFFFFu);  // white now hides what lies beneath
    EXPECT_EQ(Shown({15, 10}), background);     // and the black strokes show it
}

}  // namespace
