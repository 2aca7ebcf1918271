// The floor for the start-up: a bare X window of the program's size, mapped, and on its first
// exposure a dark mark where the program has the label of its button, in a face as light as
// the button's; the server paints the face itself.
#include "XcbWindow.h"

int main() {
    const auto [x, window, dark] = OpenXcbWindow("bare", false, XCB_EVENT_MASK_EXPOSURE);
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
