#include "core/SeeThroughCopy.h"

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#define SEE_THROUGH_COPY_AVX2 1
#endif

namespace core {

namespace {

void CopyRowScalar(Pixel* to, const Pixel* from, std::size_t count, Pixel seeThrough,
                   std::optional<Pixel> under) {
    for (std::size_t i = 0; i < count; ++i)
        if (from[i] != seeThrough)
            to[i] = from[i];
        else if (under)
            to[i] = *under;
}

}  // namespace

void CopySkippingSeeThroughScalar(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                                  std::size_t rows, Pixel seeThrough, std::optional<Pixel> under) {
    for (std::size_t y = 0; y < rows; ++y)
        CopyRowScalar(to.First + y * to.Stride, from.First + y * from.Stride, count, seeThrough,
                      under);
}

#ifdef SEE_THROUGH_COPY_AVX2

namespace {

// A frame is composed of many short runs where the edges of layers cut its rows, so what a run
// costs besides its pixels counts as much as the pixels: no run is taken pixel by pixel to a
// boundary. Its first and last vectors are stored unaligned where they fall, and those between
// on 32-byte boundaries, so that none straddles two cache lines. Where they overlap, a pixel is
// worked out twice to the same value: a see-through one that keeps the frame's keeps what the
// first store left, which is what it held or its own.

// Eight pixels at a time, and four.
template <bool kUnder>
struct Lanes8 {
    __attribute__((target("avx2"))) Lanes8(Pixel color, Pixel beneath)
        : seeThrough(_mm256_set1_epi32(static_cast<int>(color))),
          under(_mm256_set1_epi32(static_cast<int>(beneath))) {}
    __attribute__((target("avx2"), always_inline)) void Put(Pixel* to, const Pixel* from) const {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        auto* at = reinterpret_cast<__m256i*>(to);
        const __m256i beneath = kUnder ? under : _mm256_loadu_si256(at);
        _mm256_storeu_si256(
            at, _mm256_blendv_epi8(pixels, beneath, _mm256_cmpeq_epi32(pixels, seeThrough)));
    }
    __m256i seeThrough, under;
};

template <bool kUnder>
struct Lanes4 {
    __attribute__((target("avx2"))) Lanes4(Pixel color, Pixel beneath)
        : seeThrough(_mm_set1_epi32(static_cast<int>(color))),
          under(_mm_set1_epi32(static_cast<int>(beneath))) {}
    __attribute__((target("avx2"), always_inline)) void Put(Pixel* to, const Pixel* from) const {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        auto* at = reinterpret_cast<__m128i*>(to);
        const __m128i beneath = kUnder ? under : _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_blendv_epi8(pixels, beneath, _mm_cmpeq_epi32(pixels, seeThrough)));
    }
    __m128i seeThrough, under;
};

template <bool kUnder>
__attribute__((target("avx2"), always_inline)) inline void CopyRow(Pixel* to, const Pixel* from,
                                                                   std::size_t count,
                                                                   const Lanes8<kUnder>& wide,
                                                                   const Lanes4<kUnder>& narrow,
                                                                   Pixel seeThrough, Pixel under) {
    if (count < 4)
        return CopyRowScalar(to, from, count, seeThrough,
                             kUnder ? std::optional(under) : std::nullopt);
    if (count < 8) {
        narrow.Put(to, from);
        narrow.Put(to + count - 4, from + count - 4);
        return;
    }
    wide.Put(to, from);
    std::size_t i = (32 - reinterpret_cast<std::uintptr_t>(to) % 32) % 32 / sizeof(Pixel);
    for (; i + 16 <= count; i += 16) {
        wide.Put(to + i, from + i);
        wide.Put(to + i + 8, from + i + 8);
    }
    if (i + 8 <= count) wide.Put(to + i, from + i);
    wide.Put(to + count - 8, from + count - 8);
}

template <bool kUnder>
__attribute__((target("avx2"))) void CopyRows(PixelRun<Pixel> to, PixelRun<const Pixel> from,
                                              std::size_t count, std::size_t rows, Pixel seeThrough,
                                              Pixel under) {
    const Lanes8<kUnder> wide(seeThrough, under);
    const Lanes4<kUnder> narrow(seeThrough, under);
    for (std::size_t y = 0; y < rows; ++y)
        CopyRow<kUnder>(to.First + y * to.Stride, from.First + y * from.Stride, count, wide, narrow,
                        seeThrough, under);
}

bool HasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}

}  // namespace

void CopySkippingSeeThrough(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                            std::size_t rows, Pixel seeThrough, std::optional<Pixel> under) {
    if (!HasAvx2())
        CopySkippingSeeThroughScalar(to, from, count, rows, seeThrough, under);
    else if (under)
        CopyRows<true>(to, from, count, rows, seeThrough, *under);
    else
        CopyRows<false>(to, from, count, rows, seeThrough, 0);
}

#else

void CopySkippingSeeThrough(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                            std::size_t rows, Pixel seeThrough, std::optional<Pixel> under) {
    CopySkippingSeeThroughScalar(to, from, count, rows, seeThrough, under);
}

#endif

}  // namespace core
