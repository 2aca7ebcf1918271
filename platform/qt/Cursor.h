#pragma once

#include <QMouseEvent>

// Remembers where the pointer was last seen, for GetCursorPos (system/Cursor.h) where the
// window system cannot be asked.
void NotePointer(const QMouseEvent& event);
