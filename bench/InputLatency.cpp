// Times the way from the pointer to the screen: with the left button held over a window, each
// motion sent through XTEST must draw a segment, and the time until the segment's last pixel
// is black on the display is one figure. Prints one figure a line, in microseconds.
//
//     input_latency TITLE MOVES
//
// The window is the top-level one called TITLE; the stroke runs back and forth in rows
// across its top-left part, so that each segment lands on pixels that are not yet black.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: input_latency TITLE MOVES\n");
        return 2;
    }
    const int moves = std::atoi(argv[2]);
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "input_latency: no X display\n");
        return 2;
    }
    Window window = 0;
    for (int i = 0; i < 100 && !(window = FindWindow(x, argv[1])); ++i) usleep(50000);
    if (!window) {
        std::fprintf(stderr, "input_latency: no window called %s\n", argv[1]);
        return 1;
    }
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);

    // Rows 4 pixels apart between x = 40 and 400, moves of 4 pixels along them.
    constexpr int kLeft = 40, kRight = 400, kStep = 4;
    int px = kLeft, py = 40, direction = 1;
    XTestFakeMotionEvent(x, -1, left + px, top + py, CurrentTime);
    XSync(x, False);
    usleep(100000);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XSync(x, False);
    usleep(300000);  // the press is handled, and the stroke begins where it was

    // The first moves pay for what each program does once; they are not counted.
    constexpr int kWarmUp = 5;
    int failures = 0;
    for (int i = 0; i < kWarmUp + moves; ++i) {
        int nx = px + direction * kStep, ny = py;
        int cx = nx - direction, cy = ny;  // the last pixel of the segment: its end is left out
        if (nx < kLeft || nx > kRight) {
            nx = px, ny = py + kStep, cx = nx, cy = ny - 1;
            direction = -direction;
        }
        const Clock::time_point start = Clock::now();
        XTestFakeMotionEvent(x, -1, left + nx, top + ny, CurrentTime);
        XFlush(x);
        bool shown = false;
        while (!(shown = IsBlack(x, window, cx, cy)) &&
               Clock::now() - start < std::chrono::seconds(1));
        const auto us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (!shown) ++failures;
        if (i >= kWarmUp) std::printf("%.1f\n", us);
        px = nx, py = ny;
    }
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XSync(x, False);
    XCloseDisplay(x);
    if (failures) std::fprintf(stderr, "input_latency: %d moves never showed\n", failures);
    return failures ? 1 : 0;
}
