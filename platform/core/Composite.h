#pragma once

#include <optional>

#include "Bitmap.h"

// Copies `picture`, its top-left corner at `at` in `frame`, into `frame`, touching only pixels
// inside `clip`. Pixels of the colour `seeThrough`, when given, are left out, so that what the
// frame already holds shows through them. When `under` is given, the frame is taken to hold
// that colour beneath the picture: it shows through instead, and the frame is not read.
void PaintPicture(Bitmap& frame, TRect clip, const Bitmap& picture, TPoint at,
                  std::optional<Pixel> seeThrough, std::optional<Pixel> under = std::nullopt);
