#include "core/Indexed8.h"

#include <array>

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

namespace {

#ifdef CORE_X86_VECTORS

// Clears the vector registers' upper halves before the plain code that follows. The compiler
// leaves it out before a call in tail position, and the plain SSE code after it, this loop's
// tail or the next picture's decode, then took half as long again.
__attribute__((target("avx"), always_inline)) inline void Leave() {
    _mm256_zeroupper();
}

// Eight pixels a store, each pair of them one load from the table, which at 512 KiB stays in
// the second level of cache while the pixels go past it. The palette alone, a pixel a load,
// left the loop short of the memory's pace.
__attribute__((target("avx2"))) void ByPairs(const std::uint8_t* src, Pixel* dst, std::uint32_t n,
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
    Leave();
    Indexed8ToPixelsScalar(src + x, dst + x, n - x, palette);
}

// The order of a block's 64 indices for the unpacking below to give its pixels in order: the
// unpacks work within 16-byte lanes, so the k-th store's lane L takes indices 16k + 4L to
// 16k + 4L + 3 from bytes 4k to 4k + 3 of lane L.
constexpr std::array<std::uint8_t, 64> kLaneOrder = [] {
    std::array<std::uint8_t, 64> order{};
    for (int lane = 0; lane < 4; ++lane)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j) order[16 * lane + 4 * k + j] = 16 * k + 4 * lane + j;
    return order;
}();

// 64 pixels a block, with no table in memory: each channel's 256 bytes sit in four registers,
// and two shuffles across two of them each and a blend give the channel's byte for 64 indices
// at once. Unlike the pairs, whose loads keep up only while neighbouring indices repeat, it
// takes as long whatever the picture. Its stores go around the cache a whole line each, into
// pages laid in first: with no fence after each row, that came out sooner than storing
// through the cache into pages the kernel clears as they are first written.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ByShuffles(const std::uint8_t* src,
                                                                       Pixel* dst, std::uint32_t n,
                                                                       const Pixel* palette,
                                                                       const std::uint8_t* planes) {
    __m512i quarter[4][4];  // each channel's bytes of indices 0 to 63, 64 to 127, and so on
    for (int c = 0; c < 4; ++c)
        for (int q = 0; q < 4; ++q) quarter[c][q] = _mm512_loadu_si512(planes + 256 * c + 64 * q);
    const __m512i order = _mm512_loadu_si512(kLaneOrder.data());
    std::uint32_t x = 0;
    // Up to where the pixels lie on a 64-byte boundary, so that each store fills one line.
    for (; x < n && reinterpret_cast<std::uintptr_t>(dst + x) % 64 != 0; ++x)
        dst[x] = palette[src[x]];
    for (; x + 64 <= n; x += 64) {
        // Put in order as a shuffle of two vectors, one of them twice: the shuffle of one
        // leaves the compiler warning of an unset vector inside its definition.
        const __m512i indices = _mm512_loadu_si512(src + x);
        const __m512i index = _mm512_permutex2var_epi8(indices, order, indices);
        const __mmask64 upper = _mm512_movepi8_mask(index);
        __m512i channel[4];
        for (int c = 0; c < 4; ++c) {
            // The shuffles take the index's lower seven bits, the blend its top one.
            const __m512i below = _mm512_permutex2var_epi8(quarter[c][0], index, quarter[c][1]);
            const __m512i above = _mm512_permutex2var_epi8(quarter[c][2], index, quarter[c][3]);
            channel[c] = _mm512_mask_blend_epi8(upper, below, above);
        }
        const __m512i bgLow = _mm512_unpacklo_epi8(channel[0], channel[1]);
        const __m512i bgHigh = _mm512_unpackhi_epi8(channel[0], channel[1]);
        const __m512i raLow = _mm512_unpacklo_epi8(channel[2], channel[3]);
        const __m512i raHigh = _mm512_unpackhi_epi8(channel[2], channel[3]);
        auto* out = reinterpret_cast<__m512i*>(dst + x);
        _mm512_stream_si512(out, _mm512_unpacklo_epi16(bgLow, raLow));
        _mm512_stream_si512(out + 1, _mm512_unpackhi_epi16(bgLow, raLow));
        _mm512_stream_si512(out + 2, _mm512_unpacklo_epi16(bgHigh, raHigh));
        _mm512_stream_si512(out + 3, _mm512_unpackhi_epi16(bgHigh, raHigh));
    }
    Leave();
    Indexed8ToPixelsScalar(src + x, dst + x, n - x, palette);
}

#endif

Indexed8Way Fastest() {
    if (Runs(Indexed8Way::Shuffles)) return Indexed8Way::Shuffles;
    if (Runs(Indexed8Way::Pairs)) return Indexed8Way::Pairs;
    return Indexed8Way::Plain;
}

}  // namespace

bool Runs(Indexed8Way way) {
    switch (way) {
        case Indexed8Way::Plain:
            return true;
#ifdef CORE_X86_VECTORS
        case Indexed8Way::Pairs:
            return HasAvx2();
        case Indexed8Way::Shuffles:
            return HasAvx512Vbmi();
#endif
        default:
            return false;
    }
}

LargeIndexed8::LargeIndexed8(const Pixel* palette) : LargeIndexed8(palette, Fastest()) {}

LargeIndexed8::LargeIndexed8(const Pixel* palette, Indexed8Way way)
    : way_(Runs(way) ? way : Indexed8Way::Plain), palette_(palette) {
    if (way_ == Indexed8Way::Pairs) {
        pairs_.resize(std::size_t{1} << 16);
        // By the second index, so that the loop over the first runs along the palette.
        for (std::size_t second = 0; second < 256; ++second)
            for (std::size_t first = 0; first < 256; ++first)
                pairs_[second << 8 | first] = palette[first] | std::uint64_t{palette[second]} << 32;
    }
    if (way_ == Indexed8Way::Shuffles)
        for (std::size_t c = 0; c < 4; ++c)
            for (std::size_t i = 0; i < 256; ++i)
                planes_[256 * c + i] = static_cast<std::uint8_t>(palette[i] >> (8 * c));
}

void LargeIndexed8::ToPixels(const std::uint8_t* src, Pixel* dst, std::uint32_t n) const {
    switch (way_) {
#ifdef CORE_X86_VECTORS
        case Indexed8Way::Pairs:
            ByPairs(src, dst, n, palette_, pairs_.data());
            return;
        case Indexed8Way::Shuffles:
            ByShuffles(src, dst, n, palette_, planes_.data());
            return;
#endif
        default:
            Indexed8ToPixelsScalar(src, dst, n, palette_);
    }
}

}  // namespace core
