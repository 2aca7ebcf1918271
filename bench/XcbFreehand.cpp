// The floor for the way from the pointer to the screen: an X client with no toolkit that, with
// the left button held, has the server draw each motion's segment straight into its window,
// black and one pixel wide, on white. Its title is "xcb_freehand".
#include "XcbWindow.h"

int main() {
    const auto [x, window, pen] = OpenXcbWindow(
        "xcb_freehand", true, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_1_MOTION);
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
