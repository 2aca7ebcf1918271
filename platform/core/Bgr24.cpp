#include "core/Bgr24.h"

#include "core/BmpFormat.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#define BGR24_SHUFFLE 1
#endif

namespace core {

void Bgr24ToPixelsScalar(const std::uint8_t* src, Pixel* dst, std::uint32_t n) {
    std::uint32_t x = 0;
    // Four pixels from three words, B G R B | G R B G | R B G R: a word's low three bytes read
    // as one are a pixel's blue, green and red, and kOpaque covers whatever lands above them.
    for (; x + 4 <= n; x += 4, src += 12) {
        const std::uint32_t a = Bmp::ReadLe(src, 4), b = Bmp::ReadLe(src + 4, 4),
                            c = Bmp::ReadLe(src + 8, 4);
        dst[x] = kOpaque | a;
        dst[x + 1] = kOpaque | (a >> 24) | (b << 8);
        dst[x + 2] = kOpaque | (b >> 16) | (c << 16);
        dst[x + 3] = kOpaque | (c >> 8);
    }
    for (; x < n; ++x, src += 3) dst[x] = MakePixel(src[2], src[1], src[0]);
}

#ifdef BGR24_SHUFFLE

namespace {

// Four pixels from the low twelve bytes of `twelve`, to `to`, on a 16-byte boundary.
template <bool kBypassCache>
__attribute__((target("ssse3"), always_inline)) inline void Put(Pixel* to, __m128i twelve) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i pixels =
        _mm_or_si128(_mm_shuffle_epi8(twelve, spread), _mm_set1_epi32(static_cast<int>(kOpaque)));
    if constexpr (kBypassCache)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to), pixels);
    else
        _mm_store_si128(reinterpret_cast<__m128i*>(to), pixels);
}

// Sixteen pixels from three vectors of 48 bytes: each quarter's twelve bytes put in place by one
// byte shuffle, the fourth byte of each pixel made opaque. Every x86-64 processor since 2006
// has the shuffle (SSSE3); the loop reads no byte past the row.
template <bool kBypassCache>
__attribute__((target("ssse3"))) void Shuffle(const std::uint8_t* src, Pixel* dst,
                                              std::uint32_t n) {
    std::uint32_t x = 0;
    // Up to where the pixels lie on a 16-byte boundary, which the cache-bypassing store needs.
    for (; x < n && reinterpret_cast<std::uintptr_t>(dst + x) % 16 != 0; ++x)
        dst[x] = MakePixel(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
    for (; x + 16 <= n; x += 16) {
        const auto* s = reinterpret_cast<const __m128i*>(src + 3 * std::size_t{x});
        const __m128i a = _mm_loadu_si128(s), b = _mm_loadu_si128(s + 1),
                      c = _mm_loadu_si128(s + 2);
        Put<kBypassCache>(dst + x, a);
        Put<kBypassCache>(dst + x + 4, _mm_alignr_epi8(b, a, 12));
        Put<kBypassCache>(dst + x + 8, _mm_alignr_epi8(c, b, 8));
        Put<kBypassCache>(dst + x + 12, _mm_srli_si128(c, 4));
    }
    Bgr24ToPixelsScalar(src + 3 * std::size_t{x}, dst + x, n - x);
}

bool HasShuffle() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
    return has;
}

}  // namespace

void Bgr24ToPixels(const std::uint8_t* src, Pixel* dst, std::uint32_t n, bool bypassCache) {
    if (!HasShuffle())
        Bgr24ToPixelsScalar(src, dst, n);
    else if (bypassCache)
        Shuffle<true>(src, dst, n);
    else
        Shuffle<false>(src, dst, n);
}

#else

void Bgr24ToPixels(const std::uint8_t* src, Pixel* dst, std::uint32_t n, bool) {
    Bgr24ToPixelsScalar(src, dst, n);
}

#endif

}  // namespace core
