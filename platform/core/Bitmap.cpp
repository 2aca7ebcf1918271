/*
 * Allocates and sizes bitmap storage, and picks a bitmap's see-through colour. Blocks of kHugePage
 * bytes or more come from AllocatePixelMemory, smaller ones from the ordinary heap.
 */
#include "core/Bitmap.h"

#include <limits>

#include "core/PixelMemory.h"

namespace core {

Pixel* Bitmap::PixelAllocator::allocate(std::size_t n) {
    // Keeps the byte count from overflowing, with at least kHugePage bytes to spare.
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(Pixel) - kHugePage)
        throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(Pixel);
    if (bytes < kHugePage) return static_cast<Pixel*>(::operator new(bytes));
    return static_cast<Pixel*>(AllocatePixelMemory(bytes));
}

void Bitmap::PixelAllocator::deallocate(Pixel* p, std::size_t n) noexcept {
    // Must make the same choice as allocate, or a block would go back to the wrong allocator.
    if (n * sizeof(Pixel) < kHugePage)
        ::operator delete(p);
    else
        FreePixelMemory(p, n * sizeof(Pixel));
}

Bitmap::Bitmap(std::int32_t width, std::int32_t height, Pixel fill)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width > 0 && height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Bitmap::Bitmap(std::int32_t width, std::int32_t height, Unfilled)
    : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

Bitmap::Bitmap(std::int32_t width, std::int32_t height, Unfilled, Bitmap&& storage)
    : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0) {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // Only the pixel count has to match: storage of 4 by 6 serves 6 by 4, and the resize below
    // then changes nothing.
    if (storage.pixels_.size() == count) pixels_.swap(storage.pixels_);
    // Emptied before the resize, so storage that does not fit is given up before new storage is
    // requested.
    storage = Bitmap();
    pixels_.resize(count);
}

Pixel SeeThroughColor(const Bitmap& bitmap) {
    // The empty check also keeps At from being asked for row -1.
    if (bitmap.SourceBitsPerPixel() == 1 || bitmap.IsEmpty()) return MakePixel(255, 255, 255);
    return bitmap.At(0, bitmap.Height() - 1);
}

}  // namespace core
