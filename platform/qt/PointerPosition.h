#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <optional>

#include "system/Types.h"

class QWidget;

// Where the pointer is on the screen now, in logical pixels; false when it cannot be told.
bool PointerPosition(TPoint* point);

// Remembers where the pointer was last seen over `receiver`, for PointerPosition where the
// window system cannot be asked.
void NotePointer(const QSinglePointEvent& event, const QWidget& receiver);
// The same for a position in `window` in logical pixels, fractions and all.
void NotePointerAt(QPointF inWindow, const QWidget& window);

// The place of a window's client area on the screen, in logical pixels: a screen position in
// the window is this plus the position in the window, both ways.
QPoint WindowOrigin(const QWidget& window);

// Where the window's client area begins on the screen in device pixels, as the X server has it;
// nothing where the window system is not X, or cannot say.
std::optional<QPoint> WindowOriginInDevicePixels(const QWidget& window);
