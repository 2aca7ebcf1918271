// Times the way from the pointer to the screen: with the left button held over a window, each
// motion sent through XTEST must draw a segment, and the time until the segment's last pixel
// is black on the display is one figure. Prints one figure a line: the window's title, the
// round and the microseconds.
//
//     input_latency [--gap MS] MOVES ROUNDS TITLE...
//
// Back to back, each move follows as soon as the last one showed; with --gap, a move every
// MS milliseconds, as a hand moves the pointer, so that a program is idle again when the next
// comes, unless the last took longer.
// The windows are the top-level ones with these titles, all open at once. Each round strokes
// over every window in turn, in an order shuffled afresh, MOVES moves each, so that a slow
// spell of the machine falls on all of them alike. The stroke runs back and forth in rows
// across a window's top-left part, on from where its last round ended, so that each segment
// lands on pixels that are not yet black.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Window FindWindow(Display* x, const char* title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(x, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

bool IsBlack(Display* x, Window window, int px, int py) {
    XImage* image = XGetImage(x, window, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xFFFFFFu) == 0;
}

}  // namespace

// One window's stroke, carried on from round to round.
struct Stroke {
    std::string title;
    Window window = 0;
    int left = 0, top = 0;  // the window's place on the screen
    int px = 40, py = 40, direction = 1;
};

// Strokes `moves` moves over the window, after a few that are not counted; returns how many
// never showed.
int StrokeRound(Display* x, Stroke& s, int round, int moves, Clock::duration gap) {
    // Rows 4 pixels apart between x = 40 and 400, moves of 4 pixels along them.
    constexpr int kLeft = 40, kRight = 400, kStep = 4;
    XRaiseWindow(x, s.window);
    XTestFakeMotionEvent(x, -1, s.left + s.px, s.top + s.py, CurrentTime);
    XSync(x, False);
    usleep(100000);  // the window is raised and repainted
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XSync(x, False);
    usleep(300000);  // the press is handled, and the stroke begins where it was

    // The first moves pay for what each program does once a round; they are not counted.
    constexpr int kWarmUp = 5;
    int failures = 0;
    for (int i = 0; i < kWarmUp + moves; ++i) {
        int nx = s.px + s.direction * kStep, ny = s.py;
        int cx = nx - s.direction, cy = ny;  // the last pixel of the segment: its end is left out
        if (nx < kLeft || nx > kRight) {
            nx = s.px, ny = s.py + kStep, cx = nx, cy = ny - 1;
            s.direction = -s.direction;
        }
        const Clock::time_point start = Clock::now();
        XTestFakeMotionEvent(x, -1, s.left + nx, s.top + ny, CurrentTime);
        XFlush(x);
        bool shown = false;
        while (!(shown = IsBlack(x, s.window, cx, cy)) &&
               Clock::now() - start < std::chrono::seconds(1));
        const auto us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (!shown) ++failures;
        if (i >= kWarmUp) std::printf("%s %d %.1f\n", s.title.c_str(), round, us);
        s.px = nx, s.py = ny;
        std::this_thread::sleep_until(start + gap);
    }
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XSync(x, False);
    return failures;
}

int main(int argc, char** argv) {
    Clock::duration gap{};
    if (argc > 2 && std::strcmp(argv[1], "--gap") == 0) {
        gap = std::chrono::milliseconds(std::atoi(argv[2]));
        argc -= 2, argv += 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: input_latency [--gap MS] MOVES ROUNDS TITLE...\n");
        return 2;
    }
    const int moves = std::atoi(argv[1]);
    const int rounds = std::atoi(argv[2]);
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "input_latency: no X display\n");
        return 2;
    }
    // Found before any stroke: a program may show the pointer's position in its title.
    std::vector<Stroke> strokes;
    for (int a = 3; a < argc; ++a) {
        Stroke s;
        s.title = argv[a];
        for (int i = 0; i < 100 && !(s.window = FindWindow(x, argv[a])); ++i) usleep(50000);
        if (!s.window) {
            std::fprintf(stderr, "input_latency: no window called %s\n", argv[a]);
            return 1;
        }
        Window child = 0;
        XTranslateCoordinates(x, s.window, DefaultRootWindow(x), 0, 0, &s.left, &s.top, &child);
        strokes.push_back(s);
    }
    std::mt19937 random(std::random_device{}());
    std::vector<std::size_t> order(strokes.size());
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t i : order) failures += StrokeRound(x, strokes[i], round, moves, gap);
    }
    XCloseDisplay(x);
    if (failures) std::fprintf(stderr, "input_latency: %d moves never showed\n", failures);
    return failures ? 1 : 0;
}
