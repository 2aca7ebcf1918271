#include "core/Indexed8.h"

#include "core/BmpFormat.h"

#include "core/Cpu.h"

#ifdef CORE_X86_VECTORS
#include <immintrin.h>
#endif

namespace core {

void Indexed8ToPixelsScalar(const std::uint8_t* src, Pixel* dst, std::uint32_t n,
                            const Pixel* palette) {
    std::uint32_t x = 0;
    // Four indices from one word: a quarter of the loads.
    for (; x + 4 <= n; x += 4) {
        const std::uint32_t q = Bmp::ReadLe(src + x, 4);
        dst[x] = palette[q & 0xFF];
        dst[x + 1] = palette[(q >> 8) & 0xFF];
        dst[x + 2] = palette[(q >> 16) & 0xFF];
        dst[x + 3] = palette[q >> 24];
    }
    for (; x < n; ++x) dst[x] = palette[src[x]];
}

std::vector<std::uint64_t> PixelPairs(const Pixel* palette) {
    std::vector<std::uint64_t> pairs(std::size_t{1} << 16);
    // By the second index, so that the loop over the first runs along the palette.
    for (std::size_t second = 0; second < 256; ++second)
        for (std::size_t first = 0; first < 256; ++first)
            pairs[second << 8 | first] = palette[first] | std::uint64_t{palette[second]} << 32;
    return pairs;
}

#ifdef CORE_X86_VECTORS

namespace {

// Eight pixels a store, each pair of them one load from the table, which at 512 KiB stays in
// the second level of cache while the pixels go past it. The palette alone, a pixel a load,
// left the loop short of the memory's pace.
__attribute__((target("avx2"))) void Streamed(const std::uint8_t* src, Pixel* dst, std::uint32_t n,
                                              const Pixel* palette, const std::uint64_t* pairs) {
    std::uint32_t x = 0;
    // Up to where the pixels lie on a 32-byte boundary, which the cache-bypassing store needs.
    for (; x < n && reinterpret_cast<std::uintptr_t>(dst + x) % 32 != 0; ++x)
        dst[x] = palette[src[x]];
    for (; x + 8 <= n; x += 8) {
        const std::uint8_t* s = src + x;
        const auto pair = [&](int i) {
            return static_cast<long long>(pairs[Bmp::ReadLe(s + 2 * i, 2)]);
        };
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + x),
                            _mm256_setr_epi64x(pair(0), pair(1), pair(2), pair(3)));
    }
    _mm_sfence();  // those stores in order with what follows
    Indexed8ToPixelsScalar(src + x, dst + x, n - x, palette);
}

}  // namespace

void Indexed8ToPixelsAroundCache(const std::uint8_t* src, Pixel* dst, std::uint32_t n,
                                 const Pixel* palette, const std::uint64_t* pairs) {
    if (HasAvx2())
        Streamed(src, dst, n, palette, pairs);
    else
        Indexed8ToPixelsScalar(src, dst, n, palette);
}

#else

void Indexed8ToPixelsAroundCache(const std::uint8_t* src, Pixel* dst, std::uint32_t n,
                                 const Pixel* palette, const std::uint64_t*) {
    Indexed8ToPixelsScalar(src, dst, n, palette);
}

#endif

}  // namespace core
