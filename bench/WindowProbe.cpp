// Starts a program and waits until it maps its first top-level window on the X display, and
// with --painted then until the window shows its first painted frame: the label "Init" of a
// button at (416, 202), 75 x 25, as both the program and the minimal window have it. Prints
// the times to both in milliseconds ("-" for the second without --painted) and the program's
// process id, and leaves it running for whoever measures it next. The program's own output
// goes to stderr.
//
//     window_probe [--painted] PROGRAM [ARGUMENTS...]
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Whether the button's label is painted: its face beside the label is light, and the label
// has dark pixels. Before the first paint the window shows what lay beneath it, the
// server's black or its woven root, which has neither.
bool LabelShown(xcb_connection_t* x, xcb_window_t window) {
    constexpr int kLeft = 416 + 4, kTop = 202 + 6, kWidth = 67, kHeight = 13;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(
            x,
            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, kLeft, kTop, kWidth, kHeight, ~0u),
            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < kWidth * kHeight * 4) return false;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    auto luma = [](std::uint32_t p) {
        return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3;
    };
    bool dark = false;
    for (int y = 0; y < kHeight; ++y) {
        // The first columns are the face alone, left of any label; the face may shade from
        // row to row, never along one.
        const std::uint32_t face = pixels[y * kWidth] & 0xFFFFFF;
        if (luma(face) < 160) return false;
        for (int x0 = 0; x0 < kWidth; ++x0) {
            const std::uint32_t p = pixels[y * kWidth + x0] & 0xFFFFFF;
            if (x0 < 6 && p != face) return false;
            dark = dark || luma(p) < 96;
        }
    }
    return dark;
}

}  // namespace

int main(int argc, char** argv) {
    const bool painted = argc > 1 && std::strcmp(argv[1], "--painted") == 0;
    if (painted) --argc, ++argv;
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe [--painted] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "window_probe: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so that the server watches the root before the program can map anything.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        // Our output is the figures alone: whoever reads it must not wait for the program.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        std::perror("window_probe");
        _exit(127);
    }
    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    xcb_window_t window = 0;
    double mapped = 0;
    while (!window) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->override_redirect) continue;
            mapped = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            window = map->window;
            break;
        }
        if (window) break;
        if (xcb_connection_has_error(x) || poll(&watch, 1, 30000) <= 0) {
            std::fprintf(stderr, "window_probe: no window within 30 s\n");
            return 1;
        }
    }
    if (!painted) {
        std::printf("%.1f - %d\n", mapped, static_cast<int>(pid));
        return 0;
    }
    // Asked again and again, a quarter of a millisecond apart, so that the server is left
    // free to take the program's paint.
    while (!LabelShown(x, window)) {
        if (xcb_connection_has_error(x) || Clock::now() - start > std::chrono::seconds(30)) {
            std::fprintf(stderr, "window_probe: no label within 30 s\n");
            return 1;
        }
        usleep(250);
    }
    const double shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%.1f %.1f %d\n", mapped, shown, static_cast<int>(pid));
    return 0;
}
