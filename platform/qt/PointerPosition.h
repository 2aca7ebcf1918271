#pragma once

#include <QMouseEvent>

#include "system/Types.h"

class QWidget;

// Where the pointer is on the screen now, in logical pixels; false when it cannot be told.
bool PointerPosition(TPoint* point);

// Remembers where the pointer was last seen over `receiver`, for PointerPosition where the
// window system cannot be asked.
void NotePointer(const QMouseEvent& event, const QWidget& receiver);
