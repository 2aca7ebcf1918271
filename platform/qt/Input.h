#pragma once

#include <QMouseEvent>

#include "Geometry.h"
#include "components/Events.h"

// Mouse events of the window system in the layer's terms.
TMouseButton ButtonOf(const QMouseEvent& event);
TShiftState ShiftOf(const QInputEvent& event);
TPoint PointOf(const QMouseEvent& event);
