// The floor for the way from the pointer to the screen: an X client with no toolkit that, with
// the left button held, has the server draw each motion's segment straight into its window,
// black and one pixel wide, on white. Its title is "xcb_freehand".
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "xcb_freehand: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t window = xcb_generate_id(x);
    const std::uint32_t values[] = {screen->white_pixel,
                                    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_1_MOTION};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 501, 235, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char title[] = "xcb_freehand";
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::strlen(title), title);
    const xcb_gcontext_t pen = xcb_generate_id(x);
    const std::uint32_t black = screen->black_pixel;
    xcb_create_gc(x, pen, window, XCB_GC_FOREGROUND, &black);
    xcb_map_window(x, window);
    xcb_flush(x);
    xcb_point_t segment[2] = {};
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        const auto type = event->response_type & 0x7F;
        if (type == XCB_BUTTON_PRESS) {
            const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
            segment[1] = {press->event_x, press->event_y};
        } else if (type == XCB_MOTION_NOTIFY) {
            const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
            segment[0] = segment[1];
            segment[1] = {motion->event_x, motion->event_y};
            xcb_poly_line(x, XCB_COORD_MODE_ORIGIN, window, pen, 2, segment);
            xcb_flush(x);
        }
        std::free(event);
    }
    return 0;
}
