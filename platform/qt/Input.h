#pragma once

#include <QMouseEvent>

#include "Geometry.h"
#include "components/Events.h"

// Mouse events of the window system in the layer's terms.
TMouseButton ButtonOf(const QMouseEvent& event);
TShiftState ShiftOf(const QInputEvent& event);
// The logical pixel of `receiver` that holds the pointer.
TPoint PointOf(const QMouseEvent& event, const QWidget& receiver);

// Remembers where the pointer was last seen, for where the window system cannot be asked.
void NotePointer(const QMouseEvent& event, const QWidget& receiver);
