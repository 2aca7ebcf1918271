#pragma once

#include <QMouseEvent>

class QWidget;

// Remembers where the pointer was last seen over `receiver`, for GetCursorPos
// (system/Cursor.h) where the window system cannot be asked.
void NotePointer(const QMouseEvent& event, const QWidget& receiver);
