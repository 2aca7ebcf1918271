#pragma once

#include "system/Types.h"

// The pixel a colour shows as on this desktop: RGB colours as they are, system colours from the
// desktop's palette.
core::Pixel ScreenPixel(TColor color);
