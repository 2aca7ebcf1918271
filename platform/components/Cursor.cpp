/*
 * Asks the current window system for the pointer position; a null `point` gives false.
 */
#include "components/Cursor.h"

#include "components/WindowSystem.h"

bool GetCursorPos(TPoint* point) {
    return point && CurrentWindowSystem().PointerPosition(point);
}
