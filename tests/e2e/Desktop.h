#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The program seen from outside: its own X server, real input through XTEST, and the screen's
// pixels as a user would see them. Nothing here knows how the program is built.

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Colours as 0xRRGGBB.
using Rgb = std::uint32_t;
std::string HexOf(Rgb color);

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};
std::string ToString(const Rect& r);
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << ToString(r);
}

// What a rectangle of the screen showed at one moment.
class Shot {
public:
    Shot() = default;
    Shot(int width, int height, std::vector<Rgb> pixels, Clock::time_point taken)
        : width_(width), height_(height), pixels_(std::move(pixels)), taken_(taken) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    Clock::time_point Taken() const { return taken_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    void SavePng(const std::filesystem::path& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
    Clock::time_point taken_{};
};

// A child process, ended when this goes.
class Process {
public:
    // Starts `argv` in `directory` with the extra variables `env`, output to `log`.
    Process(const std::vector<std::string>& argv, const std::filesystem::path& directory,
            const std::vector<std::string>& env, const std::filesystem::path& log);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The exit code once the process has ended by itself within `timeout`; a death by a
    // signal reads as 128 plus the signal.
    std::optional<int> WaitExit(milliseconds timeout);
    void Signal(int signal);
    int Pid() const { return pid_; }

private:
    int pid_ = -1;
    std::optional<int> status_;
};

typedef unsigned long XWindow;
struct _XDisplay;

// A fresh Xvfb on a display number nobody else holds, and a client connection to it.
class Desktop {
public:
    // A screen of `screen` device pixels.
    explicit Desktop(const std::filesystem::path& logDirectory, Point screen = {1280, 1024});
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    std::string DisplayName() const { return std::string(":").append(std::to_string(display_)); }
    Point Screen() const { return screen_; }
    // Ends the X server under its clients' feet; nothing here may be asked of it afterwards.
    void StopServer();

    // Starts openbox on this display and waits until it manages windows.
    void StartWindowManager();

    // Mapped windows that a window manager would manage, bottom to top; under one, the
    // clients it manages that are on screen.
    std::vector<XWindow> TopLevels();
    // The names of the atoms in the window's property `property`.
    std::vector<std::string> AtomNames(XWindow window, const char* property);
    // The ICCCM state the window manager gives the window: 1 normal, 3 iconic, 0 none.
    long WmState(XWindow window);
    // What a task bar does: asks the window manager to minimise the window, or to bring it back.
    void Iconify(XWindow window);
    void Activate(XWindow window);
    // The window the window manager takes for the active one, as it tells its task bars.
    XWindow ActiveWindow();
    std::string Title(XWindow window);
    // The window's inside, in screen coordinates; nothing when it is gone.
    std::optional<Rect> Bounds(XWindow window);
    // Whether a press at `screen` lands in the window: it, or a window inside it, is the one
    // on top there.
    bool Holds(XWindow window, Point screen);
    Shot Capture(const Rect& screenArea);

    // What a window manager would do.
    void Focus(XWindow window);
    void Resize(XWindow window, int width, int height);
    XWindow Focused();
    bool TakesDeleteRequests(XWindow window);
    void RequestClose(XWindow window);
    // Whether the window's client answers a _NET_WM_PING within `timeout`: once it has, it has
    // taken in every event that the server sent it before.
    bool Ping(XWindow window, milliseconds timeout = milliseconds(10000));

    // What a user would do, in screen coordinates.
    void MoveTo(Point screen);
    void Button(int button, bool down);
    void Key(unsigned long keysym);

private:
    void AwaitWindowManagerManaging(Clock::time_point deadline);
    _XDisplay* x_ = nullptr;
    int display_ = -1;
    Point screen_;
    long pings_ = 0;
    std::optional<Process> server_;
    std::optional<Process> windowManager_;
    std::filesystem::path logDirectory_;
};
