#include "qt/PointerPosition.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "qt/Input.h"

namespace {
TPoint lastPointer;
bool pointerSeen = false;

// Where the pointer is on the X display now, in logical pixels of the screen it is on. Asked
// of the server itself: Qt would round the device position to the nearest logical pixel.
TPoint PointerOnDisplay() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return lastPointer;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr),
        &std::free);
    if (!reply) return lastPointer;
    const QPoint device(reply->root_x, reply->root_y);
    // A screen keeps its origin in both kinds of pixel; only its extent scales.
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal scale = screen->devicePixelRatio();
        const QRectF native(logical.topLeft(), QSizeF(logical.size()) * scale);
        if (!native.contains(device)) continue;
        return PixelHolding(QPointF(device - logical.topLeft()) / scale +
                            QPointF(logical.topLeft()));
    }
    return {device.x(), device.y()};
}

}  // namespace

void NotePointer(const QMouseEvent& event, const QWidget& receiver) {
    // The event's global position is rounded too; the window's place on the screen is whole.
    const QPoint window = receiver.window()->mapToGlobal(QPoint(0, 0));
    lastPointer = PixelHolding(QPointF(window) + event.scenePosition());
    pointerSeen = true;
}

bool PointerPosition(TPoint* point) {
    // Where the window system can tell, ask it: the pointer may have moved since the last event.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        *point = PointerOnDisplay();
        return true;
    }
    *point = lastPointer;
    return pointerSeen;
}
