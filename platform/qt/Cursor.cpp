// The window system's side of system/Cursor.h: where the pointer is.
#include "qt/Cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>

#include "system/Cursor.h"

namespace {
TPoint lastPointer;
bool pointerSeen = false;
}  // namespace

void NotePointer(const QMouseEvent& event) {
    QPointF p = event.globalPosition();
    lastPointer = {static_cast<std::int32_t>(std::floor(p.x())),
                   static_cast<std::int32_t>(std::floor(p.y()))};
    pointerSeen = true;
}

bool GetCursorPos(TPoint* point) {
    if (!point) return false;
    // Where the window system can tell, ask it: the pointer may have moved since the last event.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QPoint p = QCursor::pos();
        *point = {p.x(), p.y()};
        return true;
    }
    *point = lastPointer;
    return pointerSeen;
}
