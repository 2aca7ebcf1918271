#pragma once

// The window of the benchmarks' bare X clients: the program's size, its title, filled by the
// server with `background`, and a pen of `ink` to draw in it; mapped. Nothing but the X
// protocol's library.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct XcbWindow {
    xcb_connection_t* x;
    xcb_window_t window;
    xcb_gcontext_t pen;
};

// Ends the process with status 2 where there is no X display.
inline XcbWindow OpenXcbWindow(const char* title, bool white, std::uint32_t events) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "%s: no X display\n", title);
        std::exit(2);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t window = xcb_generate_id(x);
    const std::uint32_t values[] = {white ? screen->white_pixel : 0xF0F0F0u, events};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 501, 235, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(std::strlen(title)), title);
    const xcb_gcontext_t pen = xcb_generate_id(x);
    const std::uint32_t black = screen->black_pixel;
    xcb_create_gc(x, pen, window, XCB_GC_FOREGROUND, &black);
    xcb_map_window(x, window);
    xcb_flush(x);
    return {x, window, pen};
}
