#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"

namespace core {

// A device-independent picture: width × height opaque pixels, top row first.
// It remembers the bit depth it was read with, because a picture of one bit per pixel
// is painted with white as its see-through colour.
class Bitmap {
public:
    // For a picture that its maker paints all over at once: its pixels start undefined, so
    // that they are written once instead of twice.
    struct Unfilled {};

    Bitmap() = default;
    Bitmap(std::int32_t width, std::int32_t height, Pixel fill = MakePixel(255, 255, 255));
    Bitmap(std::int32_t width, std::int32_t height, Unfilled);
    // The same, in the pixel storage of `storage` where it holds exactly as many pixels, so
    // that a picture read again and again neither asks the system for fresh memory nor gives
    // it back; otherwise `storage` is freed first. Either way `storage` is left empty.
    Bitmap(std::int32_t width, std::int32_t height, Unfilled, Bitmap&& storage);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    TRect Bounds() const { return TRect(0, 0, width_, height_); }

    int SourceBitsPerPixel() const { return sourceBitsPerPixel_; }
    void SetSourceBitsPerPixel(int bits) { sourceBitsPerPixel_ = bits; }

    Pixel At(std::int32_t x, std::int32_t y) const { return pixels_[Index(x, y)]; }
    void Set(std::int32_t x, std::int32_t y, Pixel p) { pixels_[Index(x, y)] = p; }

    Pixel* Row(std::int32_t y) { return pixels_.data() + Index(0, y); }
    const Pixel* Row(std::int32_t y) const { return pixels_.data() + Index(0, y); }

    friend bool operator==(const Bitmap& a, const Bitmap& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    int sourceBitsPerPixel_ = 32;

    // New pixels start as the memory had them unless a value is given. A large picture asks
    // for huge pages where the system has them.
    struct PixelAllocator {
        using value_type = Pixel;
        template <class U>
        struct rebind {
            using other = PixelAllocator;
        };
        Pixel* allocate(std::size_t n);
        void deallocate(Pixel* p, std::size_t n) noexcept;
        void construct(Pixel* p) { ::new (static_cast<void*>(p)) Pixel; }
        template <class... Args>
        void construct(Pixel* p, Args&&... args) {
            ::new (static_cast<void*>(p)) Pixel(std::forward<Args>(args)...);
        }
        friend bool operator==(PixelAllocator, PixelAllocator) { return true; }
    };
    std::vector<Pixel, PixelAllocator> pixels_;
};

// Rows of pixels to paint into in place: a bitmap's own, or memory that belongs to someone
// else, such as a window's backing store, `stride` pixels from the start of one row to the
// start of the next.
class PixelRows {
public:
    // A bitmap is rows of pixels of its own, and goes wherever rows are asked for.
    PixelRows(Bitmap& bitmap)  // NOLINT(google-explicit-constructor)
        : PixelRows(bitmap.Row(0), bitmap.Width(), bitmap.Height(), bitmap.Width()) {}
    PixelRows(Pixel* first, std::int32_t width, std::int32_t height, std::ptrdiff_t stride)
        : first_(first), width_(width), height_(height), stride_(stride) {}

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    TRect Bounds() const { return TRect(0, 0, width_, height_); }
    // Whether the rows lie end to end, so that several can be written as one run.
    bool Contiguous() const { return stride_ == width_; }
    Pixel* Row(std::int32_t y) const { return first_ + y * stride_; }
    std::ptrdiff_t Stride() const { return stride_; }

private:
    Pixel* first_;
    std::int32_t width_;
    std::int32_t height_;
    std::ptrdiff_t stride_;
};

// The colour a transparent image leaves out: the bottom-left pixel, or white for a
// picture of one bit per pixel.
Pixel SeeThroughColor(const Bitmap& bitmap);

}  // namespace core
