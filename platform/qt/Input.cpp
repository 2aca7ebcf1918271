#include "qt/Input.h"

#include <QWidget>
#include <cmath>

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

bool IsPen(const QEvent& event) {
    return event.type() == QEvent::TabletPress || event.type() == QEvent::TabletMove ||
           event.type() == QEvent::TabletRelease;
}

TShiftState ShiftOf(const QInputEvent& event) {
    TShiftState shift;
    Qt::KeyboardModifiers keys = event.modifiers();
    if (keys & Qt::ShiftModifier) shift.Flags |= ssShift;
    if (keys & Qt::AltModifier) shift.Flags |= ssAlt;
    if (keys & Qt::ControlModifier) shift.Flags |= ssCtrl;
    if (event.isSinglePointEvent()) {
        Qt::MouseButtons buttons = static_cast<const QSinglePointEvent&>(event).buttons();
        // A pen's buttons are none of the mouse's: only its tip stands for one, the left.
        if (IsPen(event)) buttons &= Qt::LeftButton;
        if (buttons & Qt::LeftButton) shift.Flags |= ssLeft;
        if (buttons & Qt::RightButton) shift.Flags |= ssRight;
        if (buttons & Qt::MiddleButton) shift.Flags |= ssMiddle;
    }
    if (event.type() == QEvent::MouseButtonDblClick) shift.Flags |= ssDouble;
    return shift;
}

namespace {

// The position comes as the device position times the scale's inverse: a hair is added so
// that a whole result one rounding below is not taken for the pixel before.
std::int32_t PixelHolding(qreal logical) {
    return static_cast<std::int32_t>(std::floor(logical + 1e-9));
}

}  // namespace

TPoint PixelHolding(QPointF logical) {
    return {PixelHolding(logical.x()), PixelHolding(logical.y())};
}

QPointF PositionInWindow(const QSinglePointEvent& event, const QWidget& receiver) {
    // The event's own position is rounded to the nearest logical pixel; its position in the
    // window is not. Except once: the first move after the pointer has left a control over
    // which a button was released comes with a position in the window that is no place at all
    // (-1, -1), while its own position is right. Rounding never moves it a whole pixel, so a
    // position in the window further away than that is taken for such a one.
    const QPointF offset(receiver.mapTo(receiver.window(), QPoint(0, 0)));
    const QPointF inWindow = event.scenePosition();
    const QPointF own = event.position() + offset;
    if (std::abs(inWindow.x() - own.x()) > 1 || std::abs(inWindow.y() - own.y()) > 1) return own;
    return inWindow;
}

TPoint PointOf(const QSinglePointEvent& event, const QWidget& receiver) {
    const QPoint offset = receiver.mapTo(receiver.window(), QPoint(0, 0));
    return PixelHolding(PositionInWindow(event, receiver) - QPointF(offset));
}
