// Starts a program and waits until it maps its first top-level window on the X display, then
// prints the time that took in milliseconds and the program's process id, and leaves it
// running for whoever measures it next. The program's own output goes to stderr.
//
//     window_probe PROGRAM [ARGUMENTS...]
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe PROGRAM [ARGUMENTS...]\n");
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

    const auto start = std::chrono::steady_clock::now();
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
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->override_redirect) continue;
            std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            std::printf("%.1f %d\n", took.count(), static_cast<int>(pid));
            return 0;
        }
        if (xcb_connection_has_error(x) || poll(&watch, 1, 30000) <= 0) {
            std::fprintf(stderr, "window_probe: no window within 30 s\n");
            return 1;
        }
    }
}
