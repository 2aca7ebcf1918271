#include "qt/Input.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "system/Cursor.h"

namespace {
TPoint lastPointer;
bool pointerSeen = false;
}  // namespace

TMouseButton ButtonOf(const QMouseEvent& event) {
    switch (event.button()) {
        case Qt::RightButton:
            return mbRight;
        case Qt::MiddleButton:
            return mbMiddle;
        default:
            return mbLeft;
    }
}

TShiftState ShiftOf(const QInputEvent& event) {
    TShiftState shift;
    Qt::KeyboardModifiers keys = event.modifiers();
    if (keys & Qt::ShiftModifier) shift.Flags |= ssShift;
    if (keys & Qt::AltModifier) shift.Flags |= ssAlt;
    if (keys & Qt::ControlModifier) shift.Flags |= ssCtrl;
    if (event.isPointerEvent()) {
        Qt::MouseButtons buttons = static_cast<const QSinglePointEvent&>(event).buttons();
        if (buttons & Qt::LeftButton) shift.Flags |= ssLeft;
        if (buttons & Qt::RightButton) shift.Flags |= ssRight;
        if (buttons & Qt::MiddleButton) shift.Flags |= ssMiddle;
    }
    if (event.type() == QEvent::MouseButtonDblClick) shift.Flags |= ssDouble;
    return shift;
}

namespace {

// The logical pixel that holds a position given in logical pixels, fractions and all. The
// window system knows the pointer in device pixels; on a screen of higher density a logical
// pixel covers several of them, and the one that holds the pointer is the floor of the device
// position over the scale, never the nearest. The position comes as the device position times
// the scale's inverse: a hair is added so that a whole result one rounding below is not taken
// for the pixel before.
std::int32_t PixelHolding(qreal logical) {
    return static_cast<std::int32_t>(std::floor(logical + 1e-9));
}

TPoint PixelHolding(QPointF logical) {
    return {PixelHolding(logical.x()), PixelHolding(logical.y())};
}

// Where the pointer is on the X display now, in logical pixels of the screen it is on.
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

TPoint PointOf(const QMouseEvent& event, const QWidget& receiver) {
    // The event's own position is rounded to the nearest logical pixel; its position in the
    // window is not.
    const QPoint offset = receiver.mapTo(receiver.window(), QPoint(0, 0));
    return PixelHolding(event.scenePosition() - QPointF(offset));
}

void NotePointer(const QMouseEvent& event, const QWidget& receiver) {
    // The event's global position is rounded too; the window's place on the screen is whole.
    const QPoint window = receiver.window()->mapToGlobal(QPoint(0, 0));
    lastPointer = PixelHolding(QPointF(window) + event.scenePosition());
    pointerSeen = true;
}

bool GetCursorPos(TPoint* point) {
    if (!point) return false;
    // Where the window system can tell, ask it: the pointer may have moved since the last event.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        *point = PointerOnDisplay();
        return true;
    }
    *point = lastPointer;
    return pointerSeen;
}
