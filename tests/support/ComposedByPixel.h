#pragma once

#include <cstdint>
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
                if (!layer.Bounds.Contains({x, y}) || !layer.Picture) continue;
                // In 64 bits: a layer may lie anywhere, and x - Left need not fit in 32.
                const std::int64_t px = std::int64_t{x} - layer.Bounds.Left,
                                   py = std::int64_t{y} - layer.Bounds.Top;
                if (px >= layer.Picture->Width() || py >= layer.Picture->Height()) continue;
                const Pixel p =
                    layer.Picture->At(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
                if (p != layer.SeeThrough) shown = p;
            }
            frame.Set(x, y, shown);
        }
    return frame;
}

}  // namespace core
