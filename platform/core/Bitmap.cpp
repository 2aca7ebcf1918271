#include "Bitmap.h"

Bitmap::Bitmap(std::int32_t width, std::int32_t height, Pixel fill)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Pixel SeeThroughColor(const Bitmap& bitmap) {
    if (bitmap.SourceBitsPerPixel() == 1 || bitmap.IsEmpty()) return MakePixel(255, 255, 255);
    return bitmap.At(0, bitmap.Height() - 1);
}
