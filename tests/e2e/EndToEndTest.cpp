// The built program on a real X server, driven and watched from outside as a user meets it.

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "CaseName.h"
#include "Scenario.h"

namespace {

using namespace Design;

Rect Shifted(const Rect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.width, r.height};
}
Rect Grown(const Rect& r, int by) {
    return {r.left - by, r.top - by, r.width + 2 * by, r.height + 2 * by};
}

// The button and the group, each alone in a margin of plain background around its place; a
// window grown by (dx, dy) moves both by that much. The style draws the group's frame a few
// pixels inside its place at the left and the top, where it leaves room for a title.
std::string ControlsComplaint(const Shot& shot, int dx, int dy) {
    Rgb background = shot.At(shot.Width() / 2, shot.Height() / 2);
    Rect button = Shifted(kButton, dx, dy), group = Shifted(kGroup, dx, dy);
    Rect seen = Extent(shot, Grown(button, 3), background);
    if (seen != button) return "button shows at " + ToString(seen) + ", not " + ToString(button);
    seen = Extent(shot, Grown(group, 3), background);
    int inLeft = seen.left - group.left, inTop = seen.top - group.top;
    bool framed = seen.left + seen.width == group.left + group.width &&
                  seen.top + seen.height == group.top + group.height && inLeft >= 0 &&
                  inLeft <= 2 && inTop >= 0 && inTop <= 6;
    if (!framed) return "radio group shows at " + ToString(seen) + ", not in " + ToString(group);
    return "";
}

std::string SpriteComplaint(const Shot& shot, const Sprite& sprite) {
    return SpriteLeft(shot, sprite) ? "" : "no sprite on its track";
}

// Whether the sprite has pixels to show in `column` between rows `top` and `bottom`.
bool Opaque(const Sprite& sprite, int column, int top, int bottom) {
    if (column < 0 || column >= sprite.width) return false;
    for (int row = top; row < bottom; ++row)
        if (sprite.pixels[static_cast<std::size_t>(row * sprite.width + column)] !=
            sprite.seeThrough)
            return true;
    return false;
}

int ElapsedMs(Clock::time_point since, Clock::time_point until) {
    return static_cast<int>(std::chrono::duration_cast<milliseconds>(until - since).count());
}

using Start = ProgramTest;
using Drawing = ProgramTest;
using Init = ProgramTest;
using ErrorBox = ProgramTest;
using Window = ProgramTest;

TEST_F(Start, OneWindowTitledForm1WithItsControlsAtTheirStoredPlaces) {
    // A sprite file at hand changes nothing before Init.
    Launch({"import.bmp"});
    Shot shot = AwaitShot("the controls", [](const Shot& s) { return ControlsComplaint(s, 0, 0); });
    EXPECT_EQ(desktop_->TopLevels().size(), 1u);
    EXPECT_EQ(desktop_->Title(window_), "Form1");
    EXPECT_EQ(desktop_->Bounds(window_),
              (Rect{kWindowAt.x, kWindowAt.y, kClientWidth, kClientHeight}));
    // Neither a sprite nor a surface shows before the first Init.
    Rgb background = shot.At(kClientWidth / 2, kClientHeight / 2);
    EXPECT_EQ(Extent(shot, {0, 0, kClientWidth, kGroup.top - 3}, background), Rect{});
}

TEST_F(Drawing, DragDrawsBlackHairlinesAndTheTitleFollowsIt) {
    Launch({});
    Shot before = Capture();
    // Moves with no button held draw nothing.
    for (Point p : {Point{100, 40}, Point{300, 40}, Point{300, 60}}) MoveTo(p);
    StartStroke({60, 80});
    StrokeTo({160, 80});
    StrokeTo({160, 150});
    EndStroke();
    Shot drawn = AwaitShot("a black stroke", [](const Shot& s) {
        return AllOf({LineComplaint(s, {61, 80}, {160, 80}, kBlack, 1),
                      LineComplaint(s, {160, 80}, {160, 150}, kBlack, 1)});
    });
    EXPECT_NE(drawn.At(160, 150), kBlack) << "the last segment's end point is left out";
    AwaitTitle("160, 150");
    int changed = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 90; x < 310; ++x) changed += drawn.At(x, y) != before.At(x, y);
    EXPECT_EQ(changed, 0) << "pixels changed along the moves without a button";
}

TEST_F(Drawing, DragOutOfTheWindowGoesOnWithCoordinatesBeyondIt) {
    Launch({});
    StartStroke({40, 100});
    StrokeTo({-12, 40});
    EndStroke();
    AwaitShot("the stroke clipped at the left edge", [](const Shot& s) {
        for (int y = 40; y <= 100; ++y)
            if (s.At(0, y) == kBlack) return std::string();
        return std::string("no black pixel in column 0");
    });
}

struct MoveBackCase {
    const char* name;
    Rect control;
    bool windowManager;
};

class MoveBackTest : public ProgramTest, public testing::WithParamInterface<MoveBackCase> {};

// A right button pressed on the surface and released over a control leaves the pen down, as the
// surface never sees that release: the first move back onto it draws from the point before
// and retitles, as every one after it.
TEST_P(MoveBackTest, FirstMoveBackOntoTheSurfaceAfterAReleaseOverAControlDraws) {
    if (GetParam().windowManager) desktop_->StartWindowManager();
    Launch({});
    MoveTo({100, 100});
    desktop_->Button(3, true);
    StrokeTo({120, 100});
    MoveTo(Centre(GetParam().control));
    desktop_->Button(3, false);
    StrokeTo({380, 180});
    StrokeTo({380, 120});
    AwaitShot("the stroke on from the first move back",
              [](const Shot& s) { return LineComplaint(s, {380, 180}, {380, 120}, kBlack, 1); });
}

INSTANTIATE_TEST_SUITE_P(Controls, MoveBackTest,
                         testing::Values(MoveBackCase{"Init", kButton, false},
                                         MoveBackCase{"RadioGroup", kGroup, false},
                                         MoveBackCase{"InitUnderOpenbox", kButton, true},
                                         MoveBackCase{"RadioGroupUnderOpenbox", kGroup, true}),
                         CaseName());

struct ScaleCase {
    const char* name;
    const char* scale;
    int numerator;  // the scale as a fraction
    int denominator;
    bool windowManager;
};

// The program at a scale above 1, on a screen large enough for its whole window, with or
// without a window manager, whose frame may put the client area at a device position that is
// no whole logical pixel.
class ScaledTest : public ProgramTest, public testing::WithParamInterface<ScaleCase> {
protected:
    ScaledTest() {
        screen_ = {1600, 1200};
        scale_ = GetParam().scale;
    }
    void SetUp() override {
        ProgramTest::SetUp();
        if (GetParam().windowManager) desktop_->StartWindowManager();
    }
    // The logical pixel that holds a device pixel of the client area, and the first device
    // pixel of a logical one, by whole numbers.
    int LogicalOf(int device) const {
        return device * GetParam().denominator / GetParam().numerator;
    }
    int FirstDeviceOf(int logical) const {
        return (logical * GetParam().numerator + GetParam().denominator - 1) /
               GetParam().denominator;
    }
    Rgb LogicalPixel(const Shot& shot, int x, int y) const {
        return shot.At(FirstDeviceOf(x), FirstDeviceOf(y));
    }
    void AwaitTitleAt(int x, int y) { AwaitTitle(std::to_string(x) + ", " + std::to_string(y)); }
};

// Pressed at every device pixel of two logical columns, so on both sides of a logical pixel's
// middle: each stroke starts on the logical pixel that holds
// the pointer in the client area, the floor of its device position there over the scale.
TEST_P(ScaledTest, StrokeStartsOnTheLogicalPixelThatHoldsThePointer) {
    Launch({});
    struct Stroke {
        int device, x, y;
    };
    std::vector<Stroke> strokes;
    for (int x = FirstDeviceOf(300); x < FirstDeviceOf(302); ++x) {
        // An even logical row, which has two device rows at a scale of 1.5 too: the press at
        // the one that matches the column's place in its logical pixel, the first move at the
        // other. Its title tells that the press has been handled, wherever the pointer was
        // then, in the same logical pixel either way.
        const int row = 40 + 12 * static_cast<int>(strokes.size());
        const int within = (x - FirstDeviceOf(LogicalOf(x))) % 2;
        desktop_->MoveTo(OnScreen({x, FirstDeviceOf(row) + within}));
        desktop_->Button(1, true);
        desktop_->MoveTo(OnScreen({x, FirstDeviceOf(row) + 1 - within}));
        AwaitTitleAt(LogicalOf(x), row);
        desktop_->MoveTo(OnScreen({x, FirstDeviceOf(row + 8)}));
        AwaitTitleAt(LogicalOf(x), row + 8);
        Release();
        strokes.push_back({x, LogicalOf(x), row});
    }
    AwaitShot("each stroke from the pixel pressed", [&](const Shot& s) {
        for (const Stroke& stroke : strokes) {
            const std::string at = "pressed at device column " + std::to_string(stroke.device);
            for (int dy : {0, 4})
                if (LogicalPixel(s, stroke.x, stroke.y + dy) != kBlack)
                    return at + ": (" + std::to_string(stroke.x) + ", " +
                           std::to_string(stroke.y + dy) + ") is not drawn";
            for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}})
                if (LogicalPixel(s, stroke.x + dx, stroke.y + dy) == kBlack)
                    return at + ": (" + std::to_string(stroke.x + dx) + ", " +
                           std::to_string(stroke.y + dy) + ") is drawn";
        }
        return std::string();
    });
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledTest,
                         testing::Values(ScaleCase{"Two", "2", 2, 1, false},
                                         ScaleCase{"OneAndAHalf", "1.5", 3, 2, false},
                                         ScaleCase{"TwoUnderOpenbox", "2", 2, 1, true},
                                         ScaleCase{"OneAndAHalfUnderOpenbox", "1.5", 3, 2, true}),
                         CaseName());

TEST_F(Init, ByMouseFramesTheMovingSpriteAndTurnsThePenBlue) {
    Launch({"import.bmp"});
    const Sprite ship(SampleSprite("import.bmp"));
    // A stroke from before, for Init to wipe.
    StartStroke({100, 120});
    StrokeTo({300, 120});
    EndStroke();
    Click(Centre(kButton));
    const auto clicked = Clock::now();
    Shot framed = AwaitShot("the frame", [&](const Shot& s) {
        bool wiped = Extent(s, {100, 118, 202, 5}, s.At(250, 180)) == Rect{};
        return AllOf({FrameComplaint(s, ship.height), SpriteComplaint(s, ship),
                      wiped ? "" : "the stroke from before Init"});
    });
    std::cout << "click to first capture with the frame: " << ElapsedMs(clicked, framed.Taken())
              << " ms\n";

    // Every capture finds the sprite on the 5-pixel grid of its track, moving right.
    std::vector<std::pair<int, int>> track{
        {ElapsedMs(clicked, framed.Taken()), *SpriteLeft(framed, ship)}};
    AwaitShot("the sprite three steps on", [&](const Shot& s) {
        std::optional<int> left = SpriteLeft(s, ship);
        if (!left) return std::string("no sprite on its track");
        if (*left != track.back().second) track.push_back({ElapsedMs(clicked, s.Taken()), *left});
        return *left >= track.front().second + 15 ? "" : "sprite at x = " + std::to_string(*left);
    });
    std::cout << "sprite's left edge against the time since the click:";
    for (auto [ms, left] : track) std::cout << "  " << ms << " ms: " << left;
    std::cout << "\n";
    for (std::size_t i = 0; i < track.size(); ++i) {
        EXPECT_EQ(track[i].second % 5, 0) << "at " << track[i].first << " ms";
        if (i > 0) {
            EXPECT_GT(track[i].second, track[i - 1].second) << "at " << track[i].first << " ms";
        }
    }

    // A stroke down across the track, a little ahead of the sprite, and along below it.
    const int x = track.back().second + ship.width + 12;
    StartStroke({x - 1, 30});
    StrokeTo({x, 170});
    StrokeTo({x + 80, 170});
    EndStroke();
    AwaitShot("a blue 3-px stroke", [&](const Shot& s) {
        return AllOf({LineComplaint(s, {x, 30}, {x, 170}, kBlue, 3),
                      LineComplaint(s, {x, 170}, {x + 80, 170}, kBlue, 3)});
    });
    // The stroke stays drawn over the sprite as it passes beneath.
    Shot crossed = AwaitShot("the sprite beneath the stroke", [&](const Shot& s) {
        std::optional<int> left = SpriteLeft(s, ship);
        if (!left) return std::string("no sprite on its track");
        const int top = 30, bottom = kSpriteTop + ship.height - 3;
        if (!Opaque(ship, x - *left, top - kSpriteTop, bottom - kSpriteTop))
            return "sprite at x = " + std::to_string(*left) + ", not under the stroke";
        return LineComplaint(s, {x, top}, {x, bottom}, kBlue, 3);
    });
    if (const char* path = std::getenv("SPRITESKETCH_SCREENSHOT")) crossed.SavePng(path);
}

TEST_F(Init, ByKeyboardFromTheFocusedButtonAndTheSecondRadioItem) {
    Launch({"import.bmp", "import2.bmp"});
    const Sprite ship(SampleSprite("import.bmp")), creature(SampleSprite("import2.bmp"));
    ASSERT_NE(ship.height, creature.height) << "the two frames would look alike";
    // The button holds the focus from the start.
    Key(XK_space);
    AwaitShot("the first sprite's frame", [&](const Shot& s) {
        return AllOf({FrameComplaint(s, ship.height), SpriteComplaint(s, ship)});
    });
    // To the group, on to "2", and back to the button.
    for (unsigned long key : {XK_Tab, XK_Right, XK_Tab, XK_space}) Key(key);
    AwaitShot("the second sprite's frame", [&](const Shot& s) {
        return AllOf({FrameComplaint(s, creature.height), SpriteComplaint(s, creature)});
    });
}

TEST_F(ErrorBox, MissingFileShowsAModalBoxAndEnterDismissesIt) {
    Launch({"import.bmp"});
    const Sprite ship(SampleSprite("import.bmp"));
    auto spriteAt = [&](const Shot& s) { return SpriteLeft(s, ship); };
    Click(Centre(kButton));
    AwaitShot("the sprite on its way", [&](const Shot& s) {
        return spriteAt(s).value_or(0) >= 20 ? "" : "sprite not past x = 20 yet";
    });

    std::filesystem::remove(Scratch() / "import.bmp");
    Click(Centre(kButton));
    XWindow box = 0;
    Await("the error box", [&] {
        std::vector<XWindow> windows = desktop_->TopLevels();
        if (windows.size() != 2) return std::to_string(windows.size()) + " top-level windows";
        box = windows.back() == window_ ? windows.front() : windows.back();
        return std::string();
    });
    EXPECT_EQ(desktop_->Title(box), "spritesketch");
    desktop_->Focus(box);

    // The failed Init has stopped the sprite at its start.
    AwaitShot("the sprite back at its start",
              [&](const Shot& s) { return spriteAt(s) == 5 ? "" : "sprite not at x = 5"; });
    for (auto until = Clock::now() + milliseconds(300); Clock::now() < until;)
        ASSERT_EQ(spriteAt(Capture()), 5) << "the sprite moved while the box was open";
    // Input to the main window goes nowhere meanwhile; it is all handled before the Enter.
    Press({60, 100});
    MoveTo({90, 120});
    MoveTo({120, 150});
    Release();
    Click(Centre(kButton));
    // A click on a blocked window makes the toolkit take the keyboard for it and hand it on
    // to the box; a user's Enter would come after that.
    ASSERT_TRUE(desktop_->Ping(window_));
    Await("the keyboard back at the box",
          [&] { return desktop_->Focused() == box ? "" : "the focus on another window"; });
    Key(XK_Return);
    Await("the box to go", [&] {
        std::size_t count = desktop_->TopLevels().size();
        return count == 1 ? "" : std::to_string(count) + " top-level windows";
    });
    EXPECT_EQ(desktop_->Title(window_), "Form1");
    Shot after = Capture();
    EXPECT_EQ(Extent(after, {50, 90, 80, 70}, after.At(200, 150)), Rect{}) << "a stroke was drawn";

    // With the file back, Init starts the sprite again.
    std::filesystem::copy_file(SampleSprite("import.bmp"), Scratch() / "import.bmp");
    Click(Centre(kButton));
    AwaitShot("the sprite moving again", [&](const Shot& s) {
        return spriteAt(s).value_or(0) >= 10 ? "" : "sprite not past x = 5";
    });
}

TEST_F(Window, ResizedKeepsControlsAnchoredAndTheSurfaceUnderThePointer) {
    Launch({});
    desktop_->Resize(window_, kClientWidth + 100, kClientHeight + 100);
    AwaitShot("the controls moved with the corner",
              [](const Shot& s) { return ControlsComplaint(s, 100, 100); });
    EXPECT_EQ(desktop_->Bounds(window_),
              (Rect{kWindowAt.x, kWindowAt.y, kClientWidth + 100, kClientHeight + 100}));
    // The surface has grown with the window: a stroke starts out where it was not before, and
    // the title follows it there.
    StartStroke({560, 250});
    EndStroke();
}

TEST_F(Window, CloseRequestEndsTheProgramWithExitCodeZero) {
    Launch({"import.bmp"});
    const Sprite ship(SampleSprite("import.bmp"));
    Click(Centre(kButton));
    AwaitShot("the frame", [&](const Shot& s) { return FrameComplaint(s, ship.height); });
    ASSERT_TRUE(desktop_->TakesDeleteRequests(window_));
    desktop_->RequestClose(window_);
    EXPECT_EQ(program_->WaitExit(milliseconds(10000)), std::optional<int>(0));
}

}  // namespace
