#include "Composite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The blending loops store every pixel, see-through or not, so that they run on vectors, and
// are built for the widest vectors that the machine has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
#define WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define WIDEST_VECTORS
#endif

WIDEST_VECTORS
void CopyOpaque(Pixel* to, const Pixel* from, std::size_t count, Pixel key) {
    std::size_t i = 0;
    for (; i < count && reinterpret_cast<std::uintptr_t>(to + i) % 64 != 0; ++i)
        to[i] = from[i] != key ? from[i] : to[i];
    for (; i < count; ++i) to[i] = from[i] != key ? from[i] : to[i];
}

WIDEST_VECTORS
void CopyOpaqueOver(Pixel* to, const Pixel* from, std::size_t count, Pixel key, Pixel under) {
    std::size_t i = 0;
    // Up to the first cache line of `to`: a vector store that straddles two lines costs two.
    for (; i < count && reinterpret_cast<std::uintptr_t>(to + i) % 64 != 0; ++i)
        to[i] = from[i] != key ? from[i] : under;
    for (; i < count; ++i) to[i] = from[i] != key ? from[i] : under;
}

}  // namespace

void PaintPicture(Bitmap& frame, TRect clip, const Bitmap& picture, TPoint at,
                  std::optional<Pixel> seeThrough, std::optional<Pixel> under) {
    TRect placed(at.X, at.Y, at.X + picture.Width(), at.Y + picture.Height());
    TRect area = Intersect(Intersect(clip, frame.Bounds()), placed);
    if (area.IsEmpty()) return;
    auto count = static_cast<std::size_t>(area.Width());
    std::int32_t step = 1;
    // Whole rows of a picture as wide as the frame lie end to end in both: one run for all.
    if (at.X == 0 && area.Left == 0 && picture.Width() == frame.Width() &&
        area.Width() == frame.Width()) {
        count *= static_cast<std::size_t>(area.Height());
        step = area.Height();
    }
    for (std::int32_t y = area.Top; y < area.Bottom; y += step) {
        const Pixel* from = picture.Row(y - at.Y) + (area.Left - at.X);
        Pixel* to = frame.Row(y) + area.Left;
        if (!seeThrough) {
            std::memcpy(to, from, count * sizeof(Pixel));
            continue;
        }
        if (under)
            CopyOpaqueOver(to, from, count, *seeThrough, *under);
        else
            CopyOpaque(to, from, count, *seeThrough);
    }
}
