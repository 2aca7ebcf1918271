#include "qt/Input.h"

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

TPoint PointOf(const QMouseEvent& event) {
    QPointF p = event.position();
    return {static_cast<std::int32_t>(std::floor(p.x())),
            static_cast<std::int32_t>(std::floor(p.y()))};
}
