#pragma once

#include "Geometry.h"

// The pointer's position on the screen, in screen pixels, at the moment of the call.
// False when the position cannot be told.
bool GetCursorPos(TPoint* point);
