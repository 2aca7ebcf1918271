// The floor for the start-up: a bare X window of the program's size, mapped, and on its first
// exposure a dark mark where the program has the label of its button, in a face as light as
// the button's; the server paints the face itself. Nothing but the X protocol's library.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "bare_window: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t window = xcb_generate_id(x);
    const std::uint32_t values[] = {0xF0F0F0, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 501, 235, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char title[] = "bare";
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::strlen(title), title);
    const xcb_gcontext_t dark = xcb_generate_id(x);
    const std::uint32_t black = 0;
    xcb_create_gc(x, dark, window, XCB_GC_FOREGROUND, &black);
    xcb_map_window(x, window);
    xcb_flush(x);
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        if ((event->response_type & 0x7F) == XCB_EXPOSE &&
            reinterpret_cast<xcb_expose_event_t*>(event)->count == 0) {
            const xcb_rectangle_t label{440, 210, 24, 9};
            xcb_poly_fill_rectangle(x, window, dark, 1, &label);
            xcb_flush(x);
        }
        std::free(event);
    }
    return 0;
}
