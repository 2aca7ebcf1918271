/*
 * Drives the program under test on a desktop of its own and judges what it draws from captured
 * pixels. The checks on a Shot return a complaint as text, empty when all is well, and Await polls
 * such a check until it falls silent or its time runs out, so a timeout can report what was last
 * seen. SetUp must have made the desktop before Launch starts the program on it, and Launch finds
 * the window that the pointer, title and capture steps then work on. Those steps take client
 * coordinates and translate them through the window's current bounds.
 */
#include "Scenario.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace {

std::string PointText(Point p) {
    std::string text("(");
    return text.append(std::to_string(p.x)).append(", ").append(std::to_string(p.y)).append(")");
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// How many pixels of `color` follow `at` along (dx, dy).
int RunAfter(const Shot& shot, Point at, int dx, int dy, Rgb color) {
    // The pixel at `at` itself is not counted, and the run also ends at the edge of the capture.
    int run = 0;
    for (Point p{at.x + dx, at.y + dy}; shot.Contains(p.x, p.y) && shot.At(p.x, p.y) == color;
         p = {p.x + dx, p.y + dy})
        ++run;
    return run;
}

}  // namespace

Sprite::Sprite(const std::filesystem::path& file) {
    QImage image(QString::fromStdString(file.string()));
    if (image.isNull()) throw std::runtime_error("cannot read " + file.string());
    image = image.convertToFormat(QImage::Format_RGB32);
    width = image.width();
    height = image.height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
    // The colour of the bottom-left pixel marks the see-through parts: pixels are stored row by
    // row from the top, so in a 3 x 2 picture it is index 3.
    seeThrough = pixels[static_cast<std::size_t>((height - 1) * width)];
}

// Joins the complaints that are not empty: "", "a", "b" give "a; b". If all are empty the result
// is too, which Await takes as success.
std::string AllOf(std::initializer_list<std::string> complaints) {
    std::string all;
    for (const std::string& complaint : complaints)
        if (!complaint.empty()) all += (all.empty() ? "" : "; ") + complaint;
    return all;
}

// Checks each pixel from `from` up to but not including `to`, then the width at the middle. The
// two points must differ, and along one axis only, because the width is measured by swapping dx
// and dy.
std::string LineComplaint(const Shot& shot, Point from, Point to, Rgb color, int thickness) {
    const int dx = Sign(to.x - from.x), dy = Sign(to.y - from.y);
    const std::string line = "line " + PointText(from) + "-" + PointText(to);
    for (Point p = from; p.x != to.x || p.y != to.y; p = {p.x + dx, p.y + dy}) {
        if (!shot.Contains(p.x, p.y)) return line + " leaves the capture at " + PointText(p);
        if (shot.At(p.x, p.y) != color)
            return line + ": " + PointText(p) + " is " + HexOf(shot.At(p.x, p.y)) + ", not " +
                   HexOf(color);
    }
    Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    // A wide pen is centred on the line.
    int before = RunAfter(shot, middle, -dy, -dx, color),
        after = RunAfter(shot, middle, dy, dx, color);
    // An even width has its extra pixel on the `after` side, below a line drawn rightwards:
    // thickness 3 wants 1 + 1 + 1, thickness 2 wants 0 + 1 + 1, and thickness 1 wants no neighbour
    // of the same colour.
    if (before != (thickness - 1) / 2 || after != thickness / 2)
        return line + " is " + std::to_string(before) + " + 1 + " + std::to_string(after) +
               " px across at " + PointText(middle) + ", not " + std::to_string(thickness) +
               " centred on it";
    return "";
}

std::string FrameComplaint(const Shot& shot, int spriteHeight) {
    // Init's rectangle (4, 19, width - 3, 21 + h): its outline runs on the first and the last
    // row and column inside it.
    const int left = 4, top = Design::kSpriteTop - 1;
    const int right = shot.Width() - 4, bottom = Design::kSpriteTop + spriteHeight;
    // LineComplaint leaves out its end point, so each far end is one past the corner, and the
    // corner pixels are checked as well.
    for (auto [from, to] : {std::pair{Point{left, top}, Point{right + 1, top}},
                            std::pair{Point{left, bottom}, Point{right + 1, bottom}},
                            std::pair{Point{left, top}, Point{left, bottom + 1}},
                            std::pair{Point{right, top}, Point{right, bottom + 1}}}) {
        std::string complaint = LineComplaint(shot, from, to, kGreen, 3);
        if (!complaint.empty()) return "frame " + complaint;
    }
    return "";
}

Rect Extent(const Shot& shot, const Rect& area, Rgb background) {
    // The bounds start inside out, so the first differing pixel sets all four. In a 10 x 10 area
    // at (0, 0), left starts at 10 and right at -1; a single pixel at (3, 4) gives {3, 4, 1, 1},
    // and none leaves right < left, hence the empty Rect.
    int left = area.left + area.width, top = area.top + area.height, right = area.left - 1,
        bottom = area.top - 1;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (shot.Contains(x, y) && shot.At(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::optional<int> SpriteLeft(const Shot& shot, const Sprite& sprite) {
    // Tries each position from the one where just the sprite's last column is in view to the one
    // where just its first is, and returns the leftmost match.
    for (int left = -sprite.width + 1; left < shot.Width(); ++left) {
        int compared = 0;
        bool matches = true;
        for (int y = 0; y < sprite.height && matches; ++y)
            for (int x = 0; x < sprite.width && matches; ++x) {
                Rgb want = sprite.pixels[static_cast<std::size_t>(y * sprite.width + x)];
                int sx = left + x, sy = Design::kSpriteTop + y;
                if (want == sprite.seeThrough || !shot.Contains(sx, sy)) continue;
                Rgb seen = shot.At(sx, sy);
                // Green and blue pixels in the capture count neither for nor against a match, so
                // lines drawn over the sprite do not hide it.
                if (seen == kGreen || seen == kBlue) continue;
                matches = seen == want;
                ++compared;
            }
        // Without a minimum, a position where nearly everything is skipped would match on no
        // evidence: with 0 pixels compared, `matches` is still true.
        if (matches && compared >= 30) return left;
    }
    return std::nullopt;
}

void ProgramTest::SetUp() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have slashes in their names, which would nest directories:
    // "Signals/SessionEndTest" becomes "Signals_SessionEndTest".
    for (char& c : name)
        if (c == '/') c = '_';
    output_ = std::filesystem::path(E2E_OUTPUT_DIR) / name;
    std::filesystem::remove_all(output_);
    std::filesystem::create_directories(Scratch());
    desktop_.emplace(output_, screen_);
}

void ProgramTest::TearDown() {
    if (HasFailure() && desktop_) {
        if (last_.Width() > 0) last_.SavePng(output_ / "last-capture.png");
        // The display may be what failed, so an exception from this capture is dropped and the
        // clean-up below still runs.
        try {
            desktop_->Capture({0, 0, desktop_->Screen().x, desktop_->Screen().y})
                .SavePng(output_ / "screen-at-failure.png");
        } catch (const std::exception&) {
        }
        std::cout << "screenshots and the program's output are in " << output_.string() << "\n";
    }
    // The program goes before the desktop whose display it is connected to.
    program_.reset();
    desktop_.reset();
    // Only a failure's traces are worth keeping.
    if (!HasFailure()) std::filesystem::remove_all(output_);
}

std::filesystem::path ProgramTest::SampleSprite(const char* name) {
    return std::filesystem::path(SPRITESKETCH_ASSETS_DIR) / name;
}

std::string Program() {
    const char* program = std::getenv("SPRITESKETCH_PROGRAM");
    // A variable that is set but empty counts as unset, and the path built in is used.
    return program && *program ? program : SPRITESKETCH_PROGRAM;
}

void ProgramTest::Launch(std::initializer_list<const char*> sprites,
                         const std::vector<std::string>& arguments) {
    // copy_file throws if the target exists, so one test cannot launch twice with the same sprite
    // unless it removes the copy first.
    for (const char* sprite : sprites)
        std::filesystem::copy_file(SampleSprite(sprite), Scratch() / sprite);
    std::vector<std::string> argv{Program()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env{std::string("DISPLAY=").append(desktop_->DisplayName()),
                                 "QT_QPA_PLATFORM=xcb"};
    if (!scale_.empty()) env.push_back("QT_SCALE_FACTOR=" + scale_);
    program_.emplace(argv, Scratch(), env, output_ / "program.log");
    Await(
        "the main window",
        [&] {
            std::vector<XWindow> windows = desktop_->TopLevels();
            if (windows.size() != 1) return std::to_string(windows.size()) + " top-level windows";
            window_ = windows.front();
            return std::string();
        },
        milliseconds(30000));
    desktop_->Focus(window_);
    // The window is painted in one go from an off-screen buffer: once it shows more than one
    // colour, it shows everything.
    AwaitShot("the window painted", [](const Shot& s) {
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.At(x, y) != s.At(0, 0)) return std::string();
        return "one colour, " + HexOf(s.At(0, 0));
    });
    // What the program leaves until its first frame is out (the error box's icon) is done by
    // the time it answers a second ping: a test that then takes its memory or its descriptors
    // away finds it started.
    for (int ping = 0; ping < 2; ++ping)
        if (!desktop_->Ping(window_)) throw std::runtime_error("the main window does not answer");
}

Point ProgramTest::OnScreen(Point client) {
    // Asked anew on each call, so the point stays right after the window has moved.
    std::optional<Rect> bounds = desktop_->Bounds(window_);
    if (!bounds) throw std::runtime_error("the main window is gone");
    return {bounds->left + client.x, bounds->top + client.y};
}

void ProgramTest::MoveTo(Point client) {
    desktop_->MoveTo(OnScreen(client));
}

void ProgramTest::Press(Point client) {
    const Point screen = OnScreen(client);
    desktop_->MoveTo(screen);
    // A window manager may animate a window back from its icon: until its frame is whole again,
    // a press there goes to the desktop behind it.
    Await("the main window under the pointer at " + PointText(client),
          [&] { return desktop_->Holds(window_, screen) ? "" : "another window there"; });
    desktop_->Button(1, true);
}

void ProgramTest::Release() {
    desktop_->Button(1, false);
}

void ProgramTest::Click(Point client) {
    Press(client);
    Release();
}

void ProgramTest::Key(unsigned long keysym) {
    desktop_->Key(keysym);
}

void ProgramTest::StartStroke(Point at) {
    Press(at);
    // The one-pixel move makes the program show a position in its title, so the wait proves that
    // the stroke is being followed: a start at (100, 100) waits for "101, 100".
    StrokeTo({at.x + 1, at.y});
}

void ProgramTest::StrokeTo(Point to) {
    MoveTo(to);
    // The title serves as the acknowledgement: the next step is not sent until the program has
    // handled this position.
    AwaitTitle(std::to_string(to.x) + ", " + std::to_string(to.y));
}

Shot ProgramTest::Capture() {
    std::optional<Rect> bounds = desktop_->Bounds(window_);
    if (!bounds) throw std::runtime_error("the main window is gone");
    // Kept so that TearDown can save the last picture a failing test looked at.
    last_ = desktop_->Capture(*bounds);
    return last_;
}

void ProgramTest::Await(const std::string& what, const std::function<std::string()>& check,
                        milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        std::string complaint = check();
        if (complaint.empty()) return;
        // The deadline is looked at after a check has failed, so the check runs at least once, and
        // one that succeeds late still counts.
        if (Clock::now() >= deadline)
            throw std::runtime_error("waited " + std::to_string(timeout.count()) + " ms for " +
                                     what + "; last seen: " + complaint);
        std::this_thread::sleep_for(milliseconds(2));
    }
}

void ProgramTest::AwaitTitle(const std::string& title) {
    Await("the title \"" + title + "\"", [&] {
        std::string seen = desktop_->Title(window_);
        return seen == title ? std::string() : "the title \"" + seen + "\"";
    });
}

Shot ProgramTest::AwaitShot(const std::string& what,
                            const std::function<std::string(const Shot&)>& check) {
    Shot shot;
    Await(what, [&] {
        shot = Capture();
        return check(shot);
    });
    // This is the very capture that passed the check, so further checks by the caller see the same
    // picture.
    return shot;
}
