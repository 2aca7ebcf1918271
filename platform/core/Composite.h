#pragma once

#include <optional>
#include <span>

#include "core/Bitmap.h"
#include "core/InkMap.h"

namespace core {

// Copies `picture`, its top-left corner at `at` in `frame`, into `frame`, touching only pixels
// inside `clip`. Pixels of the colour `seeThrough`, when given, are left out, so that what the
// frame already holds shows through them. When `under` is given, the frame is taken to hold
// that colour beneath the picture: it shows through instead, and the frame is not read.
void PaintPicture(PixelRows frame, TRect clip, const Bitmap& picture, TPoint at,
                  std::optional<Pixel> seeThrough, std::optional<Pixel> under = std::nullopt);

// One layer of a composed frame: a picture shown from the top-left corner of `Bounds`, cut to
// them. Pixels of `SeeThrough`, the part of the bounds that the picture does not reach, and
// all of a layer without a picture show what lies beneath. Where `Ink` is given, the picture
// holds its see-through colour wherever the map shows no ink, and is not read there.
struct Layer {
    TRect Bounds;
    const Bitmap* Picture = nullptr;
    std::optional<Pixel> SeeThrough;
    const InkMap* Ink = nullptr;
};

// Fills `frame` inside `clip` with `background` and lays `layers` over it in their order, the
// last on top, leaving every pixel outside `clip` as it was.
void ComposeLayers(PixelRows frame, TRect clip, Pixel background, std::span<const Layer> layers);

}  // namespace core
