#pragma once

#include "Color.h"

// The pixel value of a colour, system colours taken from the desktop's palette.
Pixel ColorToPixel(TColor color);
