#pragma once

#include "system/Types.h"

// The pointer's position on the screen, in screen pixels, at the moment of the call.
// False when the position cannot be told. Answered by the window system's side, qt/Cursor.cpp.
bool GetCursorPos(TPoint* point);
