// Feeds arbitrary arrangements of layers to the compositor: however the frame falls into bands
// and tiles, it must come out as the layers painted one by one over the background, and no
// pixel outside the clip, or between the frame's rows, may change.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "ComposedByPixel.h"
#include "core/Composite.h"

using namespace core;

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

// The input read a byte at a time, zeros once it runs out.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Below(std::int32_t limit) {
        const std::int32_t high = Byte();
        return (high << 8 | Byte()) % limit;
    }
    std::int32_t Int32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
        return static_cast<std::int32_t>(value);
    }
    // Mostly a coordinate from a little before the frame's edge to a little beyond its other
    // edge; now and then one anywhere, or near either end of what 32 bits hold, where sums and
    // differences of coordinates no longer fit.
    std::int32_t Coordinate(std::int32_t extent) {
        const std::int32_t high = Byte();
        switch (high) {
            case 0xFF:
                return Int32();
            case 0xFE:
                return INT32_MAX - Byte();
            case 0xFD:
                return INT32_MIN + Byte();
            default:
                return (high << 8 | Byte()) % (extent + 2 * kMargin) - kMargin;
        }
    }

    static constexpr std::int32_t kMargin = 20;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Wide enough that a frame takes several bands of the compositor, small enough for many runs.
constexpr std::int32_t kMaxWidth = 600, kMaxHeight = 80, kMaxLayers = 5, kMaxPicture = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::int32_t width = 1 + in.Below(kMaxWidth), height = 1 + in.Below(kMaxHeight);
    // Rows may lie further apart than they are long, as in a window's backing store; what lies
    // between them is not the frame's and must not change.
    const std::int32_t stride = width + in.Byte() % 8;
    const TRect clip(in.Coordinate(width), in.Coordinate(height), in.Coordinate(width),
                     in.Coordinate(height));
    // Few colours, so that layers often share them with the background and one another.
    auto colour = [&] { return MakePixel(in.Byte() & 3, 0, 0); };
    const Pixel background = colour();

    const std::int32_t count = in.Below(kMaxLayers + 1);
    std::vector<Bitmap> pictures;
    pictures.reserve(static_cast<std::size_t>(count));
    std::vector<Layer> layers;
    for (std::int32_t i = 0; i < count; ++i) {
        Layer& layer = layers.emplace_back(Layer{TRect(in.Coordinate(width), in.Coordinate(height),
                                                       in.Coordinate(width), in.Coordinate(height)),
                                                 nullptr, std::nullopt});
        const std::uint8_t flags = in.Byte();
        if (flags & 1) layer.SeeThrough = colour();
        if (!(flags & 2)) continue;
        Bitmap& picture =
            pictures.emplace_back(in.Below(kMaxPicture), in.Below(kMaxPicture), colour());
        // Stripes of another colour, at a slant, so that see-through pixels lie here and there.
        const Pixel stripe = colour();
        const std::int32_t slant = in.Byte() % 7, period = 2 + in.Byte() % 9;
        for (std::int32_t y = 0; y < picture.Height(); ++y)
            for (std::int32_t x = 0; x < picture.Width(); ++x)
                if ((x + slant * y) % period == 0) picture.Set(x, y, stripe);
        layer.Picture = &picture;
    }

    const Bitmap before(stride, height, MakePixel(9, 9, 9));
    Bitmap rows = before;
    ComposeLayers(PixelRows(rows.Row(0), width, height, stride), clip, background, layers);
    Check(rows ==
          ComposedByPixel(before, Intersect(clip, TRect(0, 0, width, height)), background, layers));
    return 0;
}
