#pragma once

#include <QMouseEvent>

#include "system/Events.h"
#include "system/Types.h"

class QWidget;

// Mouse and pen events of the window system in the layer's terms.
TMouseButton ButtonOf(const QMouseEvent& event);
bool IsPen(const QEvent& event);
TShiftState ShiftOf(const QInputEvent& event);
// The logical pixel of `receiver` that holds the pointer.
TPoint PointOf(const QSinglePointEvent& event, const QWidget& receiver);
// Where the pointer is in the window of `receiver`, in logical pixels, fractions and all.
QPointF PositionInWindow(const QSinglePointEvent& event, const QWidget& receiver);

// The logical pixel that holds a position given in logical pixels, fractions and all. The
// window system knows the pointer in device pixels; on a screen of higher density a logical
// pixel covers several of them, and the one that holds the pointer is the floor of the device
// position over the scale, never the nearest.
TPoint PixelHolding(QPointF logical);
