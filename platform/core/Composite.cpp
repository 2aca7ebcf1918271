#include "Composite.h"

#include <algorithm>
#include <cstring>

void PaintPicture(Bitmap& frame, TRect clip, const Bitmap& picture, TPoint at,
                  std::optional<Pixel> seeThrough) {
    TRect placed(at.X, at.Y, at.X + picture.Width(), at.Y + picture.Height());
    TRect area = Intersect(Intersect(clip, frame.Bounds()), placed);
    if (area.IsEmpty()) return;
    const auto count = static_cast<std::size_t>(area.Width());
    for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
        const Pixel* from = picture.Row(y - at.Y) + (area.Left - at.X);
        Pixel* to = frame.Row(y) + area.Left;
        if (!seeThrough) {
            std::memcpy(to, from, count * sizeof(Pixel));
            continue;
        }
        const Pixel key = *seeThrough;
        for (std::size_t i = 0; i < count; ++i)
            if (from[i] != key) to[i] = from[i];
    }
}
