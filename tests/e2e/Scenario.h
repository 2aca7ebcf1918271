#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Desktop.h"

// Where the stored design puts things, in client pixels unless told otherwise.
namespace Design {
constexpr Point kWindowAt{192, 130};
constexpr int kClientWidth = 501;
constexpr int kClientHeight = 235;
constexpr Rect kButton{416, 202, 75, 25};
constexpr Rect kGroup{280, 194, 129, 33};
constexpr int kSpriteTop = 20;
inline Point Centre(const Rect& r) {
    return {r.left + r.width / 2, r.top + r.height / 2};
}
}  // namespace Design

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kGreen = 0x008000;

// A sample sprite as the test itself reads it, to tell it apart on the screen.
struct Sprite {
    explicit Sprite(const std::filesystem::path& file);
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb seeThrough = 0;       // the bottom-left pixel's colour, which the program leaves out
};

// The checks below say what they saw instead when the screen differs, and nothing otherwise.
std::string AllOf(std::initializer_list<std::string> complaints);

// An axis-parallel line from `from` up to, not including, `to`, in `color`, `thickness`
// pixels across at its middle, centred on it.
std::string LineComplaint(const Shot& shot, Point from, Point to, Rgb color, int thickness);
// The green frame that Init draws along the track of a sprite `spriteHeight` pixels high.
std::string FrameComplaint(const Shot& shot, int spriteHeight);
// The smallest rectangle around what differs from `background` inside `area`.
Rect Extent(const Shot& shot, const Rect& area, Rgb background);
// The sprite's left edge, where its opaque pixels show exactly on its track, but for those
// that the frame or a stroke covers.
std::optional<int> SpriteLeft(const Shot& shot, const Sprite& sprite);

// One run of the program on a display of its own. A test that fails leaves the last capture
// and the program's output in its folder under the build tree.
// The program under test: the one the environment's SPRITESKETCH_PROGRAM names, such as an
// installed one, or else the one built beside the tests.
std::string Program();

class ProgramTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program beside copies of the named sample sprites, waits for its window and
    // gives it the keyboard, as a window manager would.
    void Launch(std::initializer_list<const char*> sprites,
                const std::vector<std::string>& arguments = {});
    std::filesystem::path Scratch() const { return output_ / "scratch"; }
    static std::filesystem::path SampleSprite(const char* name);

    // Input, at client coordinates of the main window: its device pixels, which are its
    // logical pixels where the program runs at its own scale.
    void MoveTo(Point client);
    void Press(Point client);
    void Release();
    // The main window's client area at `client`, in device pixels of the screen.
    Point OnScreen(Point client);
    void Click(Point client);
    void Key(unsigned long keysym);
    // A left-button stroke that only goes on once the program has seen each move: the title
    // shows it. The press takes the pointer's place when it is handled, so the stroke is sure
    // to start one pixel right of `at`.
    void StartStroke(Point at);
    void StrokeTo(Point to);
    void EndStroke() { Release(); }

    // The main window's client area as the screen shows it.
    Shot Capture();
    // Polls `check` until it has nothing to complain about; after `timeout` it throws, with
    // what it saw last.
    void Await(const std::string& what, const std::function<std::string()>& check,
               milliseconds timeout = milliseconds(10000));
    void AwaitTitle(const std::string& title);
    // Polls captures until `check` finds nothing to complain about; returns that capture.
    Shot AwaitShot(const std::string& what, const std::function<std::string(const Shot&)>& check);

    // Set before SetUp: the screen's size in device pixels, and the scale the program is run
    // at (QT_SCALE_FACTOR), none for its own.
    Point screen_{1280, 1024};
    std::string scale_;
    std::filesystem::path output_;
    std::optional<Desktop> desktop_;
    std::optional<Process> program_;
    XWindow window_ = 0;
    Shot last_;
};
