#include "Bitmap.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>

namespace {

// The first touch of fresh memory costs a page fault per page: for a 4096 × 4096 picture on
// 4 KiB pages, 16384 of them, which take longer than decoding its pixels. Huge pages cut that
// to 32; they need memory aligned to their size.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

Pixel* Bitmap::PixelAllocator::allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(Pixel) - kHugePage)
        throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(Pixel);
    if (bytes < kHugePage) return static_cast<Pixel*>(::operator new(bytes));
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, rounded, MADV_HUGEPAGE);  // only advice: without huge pages all still works
#endif
#ifdef MADV_POPULATE_WRITE
    // When no huge page is free the kernel falls back to small ones, and a fault for each
    // of them took a large picture twice as long or more, now and then. Every pixel is
    // written anyway: the kernel lays all the pages in at once, whichever size it finds.
    ::madvise(p, rounded, MADV_POPULATE_WRITE);
#endif
    return static_cast<Pixel*>(p);
}

void Bitmap::PixelAllocator::deallocate(Pixel* p, std::size_t n) noexcept {
    if (n * sizeof(Pixel) < kHugePage)
        ::operator delete(p);
    else
        std::free(p);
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
    if (storage.pixels_.size() == count) pixels_.swap(storage.pixels_);
    storage = Bitmap();
    pixels_.resize(count);
}

Pixel SeeThroughColor(const Bitmap& bitmap) {
    if (bitmap.SourceBitsPerPixel() == 1 || bitmap.IsEmpty()) return MakePixel(255, 255, 255);
    return bitmap.At(0, bitmap.Height() - 1);
}
