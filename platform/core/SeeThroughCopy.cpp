#include "core/SeeThroughCopy.h"

#include <algorithm>
#include <cstdint>

#include "core/InkMap.h"

#include "core/Cpu.h"

#ifdef CORE_X86_VECTORS
#include <immintrin.h>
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

// The chunks of eight pixels of a row copied from that may hold ink: pixel i of the run lies in
// chunk (column + i) / 8 of its picture.
struct InkRow {
    const std::uint64_t* bits;
    std::size_t column;
    // Whether the n pixels from i on, no more than eight, are all see-through.
    [[gnu::always_inline]] bool Clean(std::size_t i, std::size_t n) const {
        const std::size_t a = (column + i) / 8, b = (column + i + n - 1) / 8;
        return !(((bits[a / 64] >> (a % 64)) | (bits[b / 64] >> (b % 64))) & 1);
    }
};

InkRow InkRowOf(const InkRows& ink, std::size_t y) {
    return {ink.First + static_cast<std::ptrdiff_t>(y) * ink.Stride,
            static_cast<std::size_t>(ink.Column)};
}

}  // namespace

void CopySkippingSeeThroughScalar(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                                  std::size_t rows, Pixel seeThrough, std::optional<Pixel> under,
                                  const InkRows& ink) {
    for (std::size_t y = 0; y < rows; ++y) {
        Pixel* out = to.First + y * to.Stride;
        const Pixel* in = from.First + y * from.Stride;
        if (!ink.First) {
            CopyRowScalar(out, in, count, seeThrough, under);
            continue;
        }
        const InkRow row = InkRowOf(ink, y);
        for (std::size_t i = 0; i < count; ++i)
            if (!row.Clean(i, 1) && in[i] != seeThrough)
                out[i] = in[i];
            else if (under)
                out[i] = *under;
    }
}

#ifdef CORE_X86_VECTORS

namespace {

// A frame is composed of many short runs where the edges of layers cut its rows, so what a run
// costs besides its pixels counts as much as the pixels: no run is taken pixel by pixel to a
// boundary. Its first and last vectors are stored unaligned where they fall, and those between
// on 32-byte boundaries, so that none straddles two cache lines. Where they overlap, a pixel is
// worked out twice to the same value: a see-through one that keeps the frame's keeps what the
// first store left, which is what it held or its own.

// Eight pixels at a time, and four. Pixels known to be see-through are not read: they keep the
// frame's, or take the colour beneath.
template <bool kUnder>
struct Lanes8 {
    __attribute__((target("avx2"))) Lanes8(Pixel color, Pixel beneath)
        : seeThrough(_mm256_set1_epi32(static_cast<int>(color))),
          under(_mm256_set1_epi32(static_cast<int>(beneath))) {}
    template <bool kStream = false>
    __attribute__((target("avx2"), always_inline)) void Put(Pixel* to, const Pixel* from,
                                                            bool clean) const {
        auto* at = reinterpret_cast<__m256i*>(to);
        __m256i out = under;
        if (!clean) {
            const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
            const __m256i beneath = kUnder ? under : _mm256_loadu_si256(at);
            out = _mm256_blendv_epi8(pixels, beneath, _mm256_cmpeq_epi32(pixels, seeThrough));
        } else if (!kUnder) {
            return;
        }
        if (kStream)
            _mm256_stream_si256(at, out);
        else
            _mm256_storeu_si256(at, out);
    }
    __m256i seeThrough, under;
};

template <bool kUnder>
struct Lanes4 {
    __attribute__((target("avx2"))) Lanes4(Pixel color, Pixel beneath)
        : seeThrough(_mm_set1_epi32(static_cast<int>(color))),
          under(_mm_set1_epi32(static_cast<int>(beneath))) {}
    __attribute__((target("avx2"), always_inline)) void Put(Pixel* to, const Pixel* from,
                                                            bool clean) const {
        auto* at = reinterpret_cast<__m128i*>(to);
        if (clean) {
            if (kUnder) _mm_storeu_si128(at, under);
            return;
        }
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i beneath = kUnder ? under : _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_blendv_epi8(pixels, beneath, _mm_cmpeq_epi32(pixels, seeThrough)));
    }
    __m128i seeThrough, under;
};

template <bool kUnder, bool kInk, bool kStream>
__attribute__((target("avx2"), always_inline)) inline void CopyRow(
    Pixel* to, const Pixel* from, std::size_t count, const Lanes8<kUnder>& wide,
    const Lanes4<kUnder>& narrow, InkRow ink, Pixel seeThrough, Pixel under) {
    auto clean = [&](std::size_t i, std::size_t n) { return kInk && ink.Clean(i, n); };
    if (count < 4) {
        const InkRows one{ink.bits, 0, static_cast<std::int32_t>(ink.column)};
        return CopySkippingSeeThroughScalar({to, 0}, {from, 0}, count, 1, seeThrough,
                                            kUnder ? std::optional(under) : std::nullopt,
                                            kInk ? one : InkRows{});
    }
    if (count < 8) {
        narrow.Put(to, from, clean(0, 4));
        narrow.Put(to + count - 4, from + count - 4, clean(count - 4, 4));
        return;
    }
    wide.Put(to, from, clean(0, 8));
    std::size_t i = (32 - reinterpret_cast<std::uintptr_t>(to) % 32) % 32 / sizeof(Pixel);
    for (; i + 16 <= count; i += 16) {
        wide.template Put<kStream>(to + i, from + i, clean(i, 8));
        wide.template Put<kStream>(to + i + 8, from + i + 8, clean(i + 8, 8));
    }
    if (i + 8 <= count) wide.template Put<kStream>(to + i, from + i, clean(i, 8));
    wide.Put(to + count - 8, from + count - 8, clean(count - 8, 8));
}

template <bool kUnder, bool kInk, bool kStream>
__attribute__((target("avx2"))) void CopyRows(PixelRun<Pixel> to, PixelRun<const Pixel> from,
                                              std::size_t count, std::size_t rows, Pixel seeThrough,
                                              Pixel under, const InkRows& ink) {
    const Lanes8<kUnder> wide(seeThrough, under);
    const Lanes4<kUnder> narrow(seeThrough, under);
    for (std::size_t y = 0; y < rows; ++y)
        CopyRow<kUnder, kInk, kStream>(to.First + y * to.Stride, from.First + y * from.Stride,
                                       count, wide, narrow, InkRowOf(ink, y), seeThrough, under);
    // Streamed stores are seen by others only once fenced.
    if (kStream) _mm_sfence();
}

// `count` pixels of `color` from `to` on, as one string store.
void StringFill(Pixel* to, std::size_t count, Pixel color) {
    asm volatile("rep stosl" : "+D"(to), "+c"(count) : "a"(color) : "memory");
}

// Each row as one string store of `under`, then the chunks that the ink rows show inked copied
// over it. For a frame far larger than the caches: the processor writes a long string store
// without reading the lines first, faster than stores that bypass the cache (3840 × 2160 rows
// filled in 0.40 ms here, against 0.78 ms), and the few inked chunks find their lines still in
// the cache.
__attribute__((target("avx2"))) void FillThenInk(PixelRun<Pixel> to, PixelRun<const Pixel> from,
                                                 std::size_t count, std::size_t rows,
                                                 Pixel seeThrough, Pixel under,
                                                 const InkRows& ink) {
    const Lanes8<true> wide(seeThrough, under);
    for (std::size_t y = 0; y < rows; ++y) {
        Pixel* out = to.First + y * to.Stride;
        const Pixel* in = from.First + y * from.Stride;
        StringFill(out, count, under);
        const InkRow row = InkRowOf(ink, y);
        // The chunks that hold the run's pixels, those outside it masked off.
        const std::size_t first = row.column / 8, end = (row.column + count + 7) / 8;
        for (std::size_t w = first / 64; count && w * 64 < end; ++w) {
            for (std::uint64_t bits = InkMap::WordOf(row.bits, w, first, end); bits;
                 bits &= bits - 1) {
                const std::size_t chunk = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                // Its pixels in the run: all eight, or those of a chunk the run begins or ends in.
                const std::size_t from8 = std::max(chunk * 8, row.column) - row.column;
                const std::size_t to8 = std::min(chunk * 8 + 8, row.column + count) - row.column;
                if (to8 - from8 == 8)
                    wide.Put(out + from8, in + from8, false);
                else
                    CopyRowScalar(out + from8, in + from8, to8 - from8, seeThrough, std::nullopt);
            }
        }
    }
}

// Sixteen pixels at a time, for a processor with AVX-512: a mask register holds which of them
// are see-through, so that a vector costs a load, a compare, a blend and a store. That took the
// whole repaint of a frame that fits in the caches from 9.4 to 6.5 µs here (501 × 235).
template <bool kUnder>
struct Lanes16 {
    __attribute__((target("avx512f"))) Lanes16(Pixel color, Pixel beneath)
        : seeThrough(_mm512_set1_epi32(static_cast<int>(color))),
          under(_mm512_set1_epi32(static_cast<int>(beneath))) {}
    __attribute__((target("avx512f"), always_inline)) void Put(Pixel* to, const Pixel* from) const {
        const __m512i pixels = _mm512_loadu_si512(from);
        const __mmask16 see = _mm512_cmpeq_epi32_mask(pixels, seeThrough);
        if constexpr (kUnder)
            _mm512_storeu_si512(to, _mm512_mask_blend_epi32(see, pixels, under));
        else
            _mm512_mask_storeu_epi32(to, static_cast<__mmask16>(~see), pixels);
    }
    // The first `n` pixels alone, fewer than sixteen; the lanes past them are neither read nor
    // written.
    __attribute__((target("avx512f"), always_inline)) void PutFew(Pixel* to, const Pixel* from,
                                                                  std::size_t n) const {
        const auto lanes = static_cast<__mmask16>((1u << n) - 1);
        const __m512i pixels = _mm512_maskz_loadu_epi32(lanes, from);
        const __mmask16 see = _mm512_mask_cmpeq_epi32_mask(lanes, pixels, seeThrough);
        if constexpr (kUnder) _mm512_mask_storeu_epi32(to, see, under);
        _mm512_mask_storeu_epi32(to, static_cast<__mmask16>(lanes & ~see), pixels);
    }
    __m512i seeThrough, under;
};

// As CopyRows without ink rows or streaming, sixteen pixels a vector: the first and last
// vectors where they fall, those between on 64-byte boundaries.
template <bool kUnder>
__attribute__((target("avx512f"))) void CopyRowsWide(PixelRun<Pixel> to, PixelRun<const Pixel> from,
                                                     std::size_t count, std::size_t rows,
                                                     Pixel seeThrough, Pixel under) {
    const Lanes16<kUnder> lanes(seeThrough, under);
    for (std::size_t y = 0; y < rows; ++y) {
        Pixel* out = to.First + y * to.Stride;
        const Pixel* in = from.First + y * from.Stride;
        if (count < 16) {
            lanes.PutFew(out, in, count);
            continue;
        }
        lanes.Put(out, in);
        std::size_t i = (64 - reinterpret_cast<std::uintptr_t>(out) % 64) % 64 / sizeof(Pixel);
        for (; i + 16 <= count; i += 16) lanes.Put(out + i, in + i);
        lanes.Put(out + count - 16, in + count - 16);
    }
}

}  // namespace

void CopySkippingSeeThroughNarrow(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                                  std::size_t rows, Pixel seeThrough, std::optional<Pixel> under,
                                  const CopyHints& hints) {
    const InkRows& ink = hints.Ink;
    if (!HasAvx2())
        CopySkippingSeeThroughScalar(to, from, count, rows, seeThrough, under, ink);
    else if (!under && ink.First)
        CopyRows<false, true, false>(to, from, count, rows, seeThrough, 0, ink);
    else if (!under)
        CopyRows<false, false, false>(to, from, count, rows, seeThrough, 0, ink);
    else if (ink.First && hints.Stream)
        FillThenInk(to, from, count, rows, seeThrough, *under, ink);
    else if (ink.First)
        CopyRows<true, true, false>(to, from, count, rows, seeThrough, *under, ink);
    else if (hints.Stream)
        CopyRows<true, false, true>(to, from, count, rows, seeThrough, *under, ink);
    else
        CopyRows<true, false, false>(to, from, count, rows, seeThrough, *under, ink);
}

void CopySkippingSeeThrough(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                            std::size_t rows, Pixel seeThrough, std::optional<Pixel> under,
                            const CopyHints& hints) {
    // Runs read whole, as a frame that fits in the caches reads them, go sixteen pixels a vector;
    // those with ink rows or streamed stores, for a larger frame, take the narrower ways.
    if (!HasAvx512() || hints.Ink.First || hints.Stream)
        CopySkippingSeeThroughNarrow(to, from, count, rows, seeThrough, under, hints);
    else if (under)
        CopyRowsWide<true>(to, from, count, rows, seeThrough, *under);
    else
        CopyRowsWide<false>(to, from, count, rows, seeThrough, 0);
}

#else

void CopySkippingSeeThroughNarrow(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                                  std::size_t rows, Pixel seeThrough, std::optional<Pixel> under,
                                  const CopyHints& hints) {
    CopySkippingSeeThroughScalar(to, from, count, rows, seeThrough, under, hints.Ink);
}

void CopySkippingSeeThrough(PixelRun<Pixel> to, PixelRun<const Pixel> from, std::size_t count,
                            std::size_t rows, Pixel seeThrough, std::optional<Pixel> under,
                            const CopyHints& hints) {
    CopySkippingSeeThroughNarrow(to, from, count, rows, seeThrough, under, hints);
}

#endif

}  // namespace core
