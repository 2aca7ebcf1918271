#pragma once

#include "system/Types.h"

// The pointer's position on the screen, in screen pixels, at the moment of the call, as the
// window system tells it. False when it cannot be told.
bool GetCursorPos(TPoint* point);
