#pragma once

#include <span>

#include "core/Composite.h"

namespace core {

// What ComposeLayers must give, by its plain definition, one pixel at a time: `frame` with
// every pixel inside `clip` the background, then each layer in order wherever its picture
// reaches inside its bounds and is not see-through.
inline Bitmap ComposedByPixel(Bitmap frame, TRect clip, Pixel background,
                              std::span<const Layer> layers) {
    const TRect area = Intersect(clip, frame.Bounds());
    for (std::int32_t y = area.Top; y < area.Bottom; ++y)
        for (std::int32_t x = area.Left; x < area.Right; ++x) {
            Pixel shown = background;
            for (const Layer& layer : layers) {
                const std::int32_t px = x - layer.Bounds.Left, py = y - layer.Bounds.Top;
                if (!layer.Bounds.Contains({x, y}) || !layer.Picture ||
                    !layer.Picture->Bounds().Contains({px, py}))
                    continue;
                const Pixel p = layer.Picture->At(px, py);
                if (p != layer.SeeThrough) shown = p;
            }
            frame.Set(x, y, shown);
        }
    return frame;
}

}  // namespace core
