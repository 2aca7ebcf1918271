#include "qt/PointerPosition.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "qt/Input.h"

namespace {
TPoint lastPointer;
bool pointerSeen = false;

using PointerReply = std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)>;

PointerReply QueryPointer(xcb_connection_t* connection, xcb_window_t window) {
    return PointerReply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, window), nullptr),
        &std::free);
}

// Where the pointer is in one of the program's windows, if it is in one, as a screen position
// that the window turns back into the logical pixel that holds the pointer. A window's client
// area need not begin on a whole logical pixel (a window manager's frame is as many device
// pixels wide as it likes), so the pixel is told from the device position in the window, never
// from the screen's logical pixels.
std::optional<TPoint> PointerInWindow(xcb_connection_t* connection) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->testAttribute(Qt::WA_WState_Created)) continue;
        PointerReply reply = QueryPointer(connection, static_cast<xcb_window_t>(window->winId()));
        if (!reply || !reply->same_screen) continue;
        const qreal scale = window->devicePixelRatioF();
        const QPointF device(reply->win_x, reply->win_y);
        if (device.x() < 0 || device.y() < 0 || device.x() >= std::ceil(window->width() * scale) ||
            device.y() >= std::ceil(window->height() * scale))
            continue;
        const TPoint inWindow = PixelHolding(device / scale);
        const QPoint origin = WindowOrigin(*window);
        return TPoint{origin.x() + inWindow.X, origin.y() + inWindow.Y};
    }
    return std::nullopt;
}

xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Where the pointer is on the X display now, in logical pixels of the screen it is on. Asked
// of the server itself: Qt would round the device position to the nearest logical pixel.
TPoint PointerOnDisplay() {
    xcb_connection_t* connection = XConnection();
    if (!connection) return lastPointer;
    if (std::optional<TPoint> inWindow = PointerInWindow(connection)) return *inWindow;
    PointerReply reply = QueryPointer(connection, RootOf(connection));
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

QPoint WindowOrigin(const QWidget& window) {
    return window.mapToGlobal(QPoint(0, 0));
}

std::optional<QPoint> WindowOriginInDevicePixels(const QWidget& window) {
    xcb_connection_t* connection = XConnection();
    if (!connection || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, RootOf(connection), 0, 0),
            nullptr),
        &std::free);
    if (!reply || !reply->same_screen) return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

void NotePointer(const QSinglePointEvent& event, const QWidget& receiver) {
    NotePointerAt(PositionInWindow(event, receiver), *receiver.window());
}

void NotePointerAt(QPointF inWindow, const QWidget& window) {
    // The event's global position is rounded too; the window's place on the screen is whole.
    const QPoint origin = WindowOrigin(window);
    const TPoint pixel = PixelHolding(inWindow);
    lastPointer = {origin.x() + pixel.X, origin.y() + pixel.Y};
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
