#include "Composite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Raster.h"

namespace {

// The blending loops store every pixel, see-through or not, so that they run on vectors, and
// are built for the widest vectors that the machine has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
#define WIDEST_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define WIDEST_VECTORS
#endif

// Each pixel of `from` but the see-through ones, and in their place the pixel that `under`
// gives for that position: the frame's own or a colour of its own.
template <class Under>
[[gnu::always_inline]] inline void CopyOpaqueWith(Pixel* to, const Pixel* from, std::size_t count,
                                                  Pixel key, Under under) {
    std::size_t i = 0;
    // Up to the first cache line of `to`: a vector store that straddles two lines costs two.
    for (; i < count && reinterpret_cast<std::uintptr_t>(to + i) % 64 != 0; ++i)
        to[i] = from[i] != key ? from[i] : under(to, i);
    for (; i < count; ++i) to[i] = from[i] != key ? from[i] : under(to, i);
}

// The see-through pixels keep the frame's, or take `under` where it is given.
WIDEST_VECTORS
void CopyOpaque(Pixel* to, const Pixel* from, std::size_t count, Pixel key,
                std::optional<Pixel> under) {
    if (under)
        CopyOpaqueWith(to, from, count, key, [u = *under](const Pixel*, std::size_t) { return u; });
    else
        CopyOpaqueWith(to, from, count, key,
                       [](const Pixel* frame, std::size_t i) { return frame[i]; });
}

TRect PictureArea(const Layer& layer, TRect clip) {
    if (!layer.Picture || layer.Picture->IsEmpty()) return {};
    return Intersect(Intersect(clip, layer.Bounds),
                     Offset(layer.Picture->Bounds(), layer.Bounds.Left, layer.Bounds.Top));
}

void PaintLayer(PixelRows frame, TRect clip, const Layer& layer) {
    TRect area = PictureArea(layer, clip);
    if (area.IsEmpty()) return;
    PaintPicture(frame, area, *layer.Picture, {layer.Bounds.Left, layer.Bounds.Top},
                 layer.SeeThrough);
}

// The same pixels as filling `clip` with `background` and painting the layer over it: the
// background goes where the picture does not, and under the picture the see-through pixels
// take the background colour itself instead of reading the frame back.
void PaintLayerOverBackground(PixelRows frame, TRect clip, const Layer& layer, Pixel background) {
    TRect area = PictureArea(layer, clip);
    if (area.IsEmpty()) {
        FillRect(frame, clip, background);
        return;
    }
    FillRect(frame, TRect(clip.Left, clip.Top, clip.Right, area.Top), background);
    FillRect(frame, TRect(clip.Left, area.Bottom, clip.Right, clip.Bottom), background);
    FillRect(frame, TRect(clip.Left, area.Top, area.Left, area.Bottom), background);
    FillRect(frame, TRect(area.Right, area.Top, clip.Right, area.Bottom), background);
    PaintPicture(frame, area, *layer.Picture, {layer.Bounds.Left, layer.Bounds.Top},
                 layer.SeeThrough, background);
}

}  // namespace

void PaintPicture(PixelRows frame, TRect clip, const Bitmap& picture, TPoint at,
                  std::optional<Pixel> seeThrough, std::optional<Pixel> under) {
    TRect placed(at.X, at.Y, at.X + picture.Width(), at.Y + picture.Height());
    TRect area = Intersect(Intersect(clip, frame.Bounds()), placed);
    if (area.IsEmpty()) return;
    auto count = static_cast<std::size_t>(area.Width());
    std::int32_t step = 1;
    // Whole rows of a picture as wide as the frame lie end to end in both: one run for all.
    if (at.X == 0 && area.Left == 0 && picture.Width() == frame.Width() &&
        area.Width() == frame.Width() && frame.Contiguous()) {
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
        CopyOpaque(to, from, count, *seeThrough, under);
    }
}

void ComposeLayers(PixelRows frame, TRect clip, Pixel background, std::span<const Layer> layers) {
    // A band of rows at a time, small enough to stay in the cache from the background to the
    // topmost layer, so that each pixel of the frame goes out to memory once, not once a
    // layer. A band is cut into tiles where layers begin or end, and the lowest layer of a
    // tile lays the background there in the same pass as its own pixels.
    constexpr std::int32_t kBandBytes = 32 * 1024;
    clip = Intersect(clip, frame.Bounds());
    const std::int32_t rows = std::max(1, kBandBytes / std::max(1, clip.Width() * 4));
    std::vector<std::int32_t> edges;
    for (std::int32_t top = clip.Top; top < clip.Bottom; top += rows) {
        const TRect band(clip.Left, top, clip.Right, std::min(top + rows, clip.Bottom));
        edges.assign({band.Left, band.Right});
        for (const Layer& layer : layers) {
            TRect met = Intersect(layer.Bounds, band);
            if (!met.IsEmpty()) edges.insert(edges.end(), {met.Left, met.Right});
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
            const TRect tile(edges[i], band.Top, edges[i + 1], band.Bottom);
            auto lowest = std::find_if(layers.begin(), layers.end(), [&](const Layer& layer) {
                return !Intersect(layer.Bounds, tile).IsEmpty();
            });
            if (lowest == layers.end()) {
                FillRect(frame, tile, background);
                continue;
            }
            PaintLayerOverBackground(frame, tile, *lowest, background);
            for (auto it = lowest + 1; it != layers.end(); ++it) PaintLayer(frame, tile, *it);
        }
    }
}
