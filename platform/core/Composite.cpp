#include "core/Composite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/Raster.h"
#include "core/SeeThroughCopy.h"

namespace core {

namespace {

TRect PictureArea(const Layer& layer, TRect clip) {
    if (!layer.Picture || layer.Picture->IsEmpty()) return {};
    return Intersect(Intersect(clip, layer.Bounds),
                     Offset(layer.Picture->Bounds(), layer.Bounds.Left, layer.Bounds.Top));
}

// How a frame is painted. One larger than the caches reads no more of a picture than it must:
// where a map of its ink is known, only where it holds ink, which a frame that fits in the caches
// does faster by reading all of it than by looking. And where nothing of such a frame is read
// back while it is composed, its pixels go out to memory without being read into the caches.
struct Way {
    bool Large = false;
    bool Stream = false;
};

// Measured: a full-HD frame (8 MB) is composed faster by reading all of its pictures, and one of
// 3840 × 2160 (33 MB) faster by the map, its rows filled by string stores and the inked chunks
// copied over them.
constexpr std::size_t kLargeFrameBytes = 16u << 20;

Way WayFor(PixelRows frame) {
    const bool large = static_cast<std::size_t>(frame.Width()) *
                           static_cast<std::size_t>(frame.Height()) * sizeof(Pixel) >
                       kLargeFrameBytes;
    return {large, large};
}

// Reading no more of the picture than from its first chunk with ink to its last in each row:
// the rest of a row holds the see-through colour alone. A row costs a call as much as a copy of
// its pixels costs, so rows go in groups that read the same columns, and a span of ink that
// reaches almost to the end of a row is taken on to the end. `at` is where the area's top-left
// pixel comes from in the picture.
void PaintInkedRows(PixelRows frame, TRect area, const Bitmap& picture, const InkMap& ink,
                    TPoint at, Pixel seeThrough, std::optional<Pixel> under) {
    constexpr std::int32_t kNear = 64;
    const std::int32_t left = at.X, right = at.X + area.Width();
    auto spanOf = [&](std::int32_t y) {
        InkMap::Span span = ink.InkedColumns(y, left, right);
        if (span.Left >= span.Right) return InkMap::Span{right, right};
        if (span.Left - left < kNear) span.Left = left;
        if (right - span.Right < kNear) span.Right = right;
        return span;
    };
    auto paint = [&](std::int32_t first, std::int32_t rows, InkMap::Span span) {
        const std::int32_t top = area.Top + first - at.Y;
        const std::int32_t from = area.Left + span.Left - at.X, to = area.Left + span.Right - at.X;
        if (under) {
            FillRect(frame, TRect(area.Left, top, from, top + rows), *under);
            FillRect(frame, TRect(to, top, area.Right, top + rows), *under);
        }
        if (span.Left >= span.Right) return;
        CopySkippingSeeThrough({frame.Row(top) + from, frame.Stride()},
                               {picture.Row(first) + span.Left, picture.Width()},
                               static_cast<std::size_t>(span.Right - span.Left),
                               static_cast<std::size_t>(rows), seeThrough, under);
    };
    const std::int32_t end = at.Y + area.Height();
    std::int32_t first = at.Y;
    InkMap::Span span = spanOf(first);
    // Most rows answer as the row above them, and the map tells so at a glance.
    for (std::int32_t y = ink.NextUnlikeRow(first, end, left, right);;
         y = ink.NextUnlikeRow(y, end, left, right)) {
        const InkMap::Span next = y < end ? spanOf(y) : InkMap::Span{-1, -1};
        if (next.Left == span.Left && next.Right == span.Right) continue;
        paint(first, y - first, span);
        if (y == end) return;
        first = y;
        span = next;
    }
}

// The layer's picture over what `frame` holds or, where `under` is given, over that colour.
void PaintArea(PixelRows frame, TRect area, const Layer& layer, std::optional<Pixel> under,
               Way way) {
    const Bitmap& picture = *layer.Picture;
    const TPoint at{layer.Bounds.Left, layer.Bounds.Top};
    area = Intersect(Intersect(area, frame.Bounds()), Offset(picture.Bounds(), at.X, at.Y));
    if (area.IsEmpty()) return;
    const TPoint source{area.Left - at.X, area.Top - at.Y};
    auto count = static_cast<std::size_t>(area.Width());
    auto rows = static_cast<std::size_t>(area.Height());
    const InkMap* ink = layer.Ink;
    const bool inked = layer.SeeThrough && ink && ink->Known() && ink->Plain() == *layer.SeeThrough;
    // In a frame that fits in the caches, reading is cheap and looking a chunk at a time is not.
    if (inked && !way.Large)
        return PaintInkedRows(frame, area, picture, *ink, source, *layer.SeeThrough, under);
    // Whole rows of a picture as wide as the frame lie end to end in both: one run for all.
    if (!inked && at.X == 0 && area.Left == 0 && picture.Width() == frame.Width() &&
        area.Width() == frame.Width() && frame.Contiguous()) {
        count *= rows;
        rows = 1;
    }
    const PixelRun<const Pixel> from{picture.Row(source.Y) + source.X, picture.Width()};
    const PixelRun<Pixel> to{frame.Row(area.Top) + area.Left, frame.Stride()};
    if (layer.SeeThrough) {
        CopyHints hints;
        if (inked) hints.Ink = {ink->Row(source.Y), ink->Stride(), source.X};
        hints.Stream = way.Stream && under;
        CopySkippingSeeThrough(to, from, count, rows, *layer.SeeThrough, under, hints);
        return;
    }
    for (std::size_t y = 0; y < rows; ++y)
        std::memcpy(to.First + y * to.Stride, from.First + y * from.Stride, count * sizeof(Pixel));
}

void PaintLayer(PixelRows frame, TRect clip, const Layer& layer, Way way) {
    TRect area = PictureArea(layer, clip);
    if (area.IsEmpty()) return;
    PaintArea(frame, area, layer, std::nullopt, way);
}

// The same pixels as filling `clip` with `background` and painting the layer over it: the
// background goes where the picture does not, and under the picture the see-through pixels
// take the background colour itself instead of reading the frame back.
void PaintLayerOverBackground(PixelRows frame, TRect clip, const Layer& layer, Pixel background,
                              Way way) {
    TRect area = PictureArea(layer, clip);
    if (area.IsEmpty()) {
        FillRect(frame, clip, background);
        return;
    }
    FillRect(frame, TRect(clip.Left, clip.Top, clip.Right, area.Top), background);
    FillRect(frame, TRect(clip.Left, area.Bottom, clip.Right, clip.Bottom), background);
    FillRect(frame, TRect(clip.Left, area.Top, area.Left, area.Bottom), background);
    FillRect(frame, TRect(area.Right, area.Top, clip.Right, area.Bottom), background);
    PaintArea(frame, area, layer, background, way);
}

}  // namespace

void PaintPicture(PixelRows frame, TRect clip, const Bitmap& picture, TPoint at,
                  std::optional<Pixel> seeThrough, std::optional<Pixel> under) {
    const Layer layer{Offset(picture.Bounds(), at.X, at.Y), &picture, seeThrough};
    PaintArea(frame, clip, layer, under, {});
}

namespace {

// The first place after `at` and before `high` where `edge` of a layer that meets `within`
// begins or ends, or `high` where there is none.
template <class Edges>
std::int32_t NextCut(std::span<const Layer> layers, TRect within, std::int32_t at,
                     std::int32_t high, Edges edge) {
    std::int32_t next = high;
    for (const Layer& layer : layers) {
        if (Intersect(layer.Bounds, within).IsEmpty()) continue;
        for (std::int32_t cut : edge(layer.Bounds))
            if (cut > at && cut < next) next = cut;
    }
    return next;
}

// A tile that the same layers cover all over: the lowest lays the background where its
// picture does not reach in the same pass as its own pixels. Where more layers lie over it,
// it goes a band of rows at a time, small enough to stay in the cache from the background to
// the topmost layer, so that each pixel of the frame goes out to memory once, not once a layer.
void ComposeTile(PixelRows frame, TRect tile, Pixel background, std::span<const Layer> layers,
                 Way way) {
    auto covers = [&](const Layer& layer) { return !Intersect(layer.Bounds, tile).IsEmpty(); };
    auto lowest = std::find_if(layers.begin(), layers.end(), covers);
    if (lowest == layers.end()) {
        FillRect(frame, tile, background);
        return;
    }
    if (std::none_of(lowest + 1, layers.end(), covers)) {
        PaintLayerOverBackground(frame, tile, *lowest, background, way);
        return;
    }
    constexpr std::int32_t kBandBytes = 32 * 1024;
    const std::int32_t rows = std::max(1, kBandBytes / (tile.Width() * 4));
    for (std::int32_t top = tile.Top; top < tile.Bottom; top += rows) {
        const TRect band(tile.Left, top, tile.Right, std::min(top + rows, tile.Bottom));
        // The band is read back by the layers above: it stays in the cache.
        PaintLayerOverBackground(frame, band, *lowest, background, {way.Large, false});
        for (auto it = lowest + 1; it != layers.end(); ++it)
            if (covers(*it)) PaintLayer(frame, band, *it, {way.Large, false});
    }
}

}  // namespace

void ComposeLayers(PixelRows frame, TRect clip, Pixel background, std::span<const Layer> layers) {
    // Cut where layers begin or end, first into stripes of rows and each stripe into tiles, so
    // that the same layers cover each tile all over. A tile as wide as the frame is one run of
    // pixels, and most of a frame is such tiles.
    clip = Intersect(clip, frame.Bounds());
    if (clip.IsEmpty()) return;
    const Way way = WayFor(frame);
    auto rows = [](TRect b) { return std::array{b.Top, b.Bottom}; };
    auto columns = [](TRect b) { return std::array{b.Left, b.Right}; };
    for (std::int32_t top = clip.Top, bottom; top < clip.Bottom; top = bottom) {
        bottom = NextCut(layers, clip, top, clip.Bottom, rows);
        const TRect stripe(clip.Left, top, clip.Right, bottom);
        for (std::int32_t left = stripe.Left, right; left < stripe.Right; left = right) {
            right = NextCut(layers, stripe, left, stripe.Right, columns);
            ComposeTile(frame, TRect(left, top, right, bottom), background, layers, way);
        }
    }
}

}  // namespace core
