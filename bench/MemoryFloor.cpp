/*
 * Allocates large blocks on huge pages and fills or copies memory at close to the rate the
 * hardware allows, as a yardstick for other figures. The two allocators share one helper and
 * differ only in whether pages are laid in up front. The fills and copies move whole lines with
 * vector stores and leave the remainder to plain byte code. FillReading picks its vector width at
 * run time, and its helpers advance the caller's pointers and count by reference, so the byte loop
 * resumes where they stopped.
 */
#include "MemoryFloor.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// 2 MiB, used both as the alignment of a block and as the unit its size is rounded to.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

namespace {

void* HugePageBlock(std::size_t bytes, bool layIn) {
    // Rounded up to whole huge pages, so that no page is shared with another allocation and the
    // size is a multiple of the alignment: 3,000,000 bytes become 2 pages, 4,194,304 bytes.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(block, rounded, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    // Comes after the huge page advice, so that the pages laid in here can already be huge. The
    // result is ignored: if the kernel refuses, the block is still valid and its pages arrive at
    // first write.
    if (layIn) ::madvise(block, rounded, MADV_POPULATE_WRITE);
#endif
    return block;
}

}  // namespace

void* FreshHugePageBlock(std::size_t bytes) {
    return HugePageBlock(bytes, true);
}

void* FreshHugePageBlockAsWritten(std::size_t bytes) {
    return HugePageBlock(bytes, false);
}

// The wide stores need 16-byte alignment; the ends that lack it go the usual way.
void StreamFill(void* to, std::size_t bytes, std::uint8_t value) {
    auto* out = static_cast<unsigned char*>(to);
#if defined(__SSE2__)
    while (bytes && reinterpret_cast<std::uintptr_t>(out) % 16) *out++ = value, --bytes;
    const __m128i v = _mm_set1_epi8(static_cast<char>(value));
    for (; bytes >= 64; bytes -= 64, out += 64) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(out), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 16), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 32), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 48), v);
    }
    // Streaming stores are weakly ordered; the fence completes them before any store that follows.
    _mm_sfence();
#endif
    // The tail of under 64 bytes, or the whole range where SSE2 is not compiled in.
    std::memset(out, value, bytes);
}

void StreamCopy(void* to, const void* from, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
#if defined(__SSE2__)
    while (bytes && reinterpret_cast<std::uintptr_t>(out) % 16) *out++ = *in++, --bytes;
    // Only `out` has been aligned, so the loads must accept any address. The ranges must not
    // overlap, as the tail goes to memcpy.
    for (; bytes >= 64; bytes -= 64, out += 64, in += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + 48), d);
    }
    _mm_sfence();
#endif
    std::memcpy(out, in, bytes);
}

namespace {

#if defined(__SSE2__)
// Per line of 64 bytes written, `kLoads` pieces of 16 bytes read, stored as they came.
template <int kLoads, bool kAround>
void FillReadingSse2(unsigned char*& out, std::size_t& bytes, const unsigned char*& in) {
    for (; bytes >= 64; bytes -= 64, out += 64, in += 16 * kLoads) {
        __m128i v[kLoads];
        for (int i = 0; i < kLoads; ++i)
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * i));
        // With three loads the four stores take pieces 0, 1, 2, 0; with one load all four take
        // piece 0.
        for (int j = 0; j < 4; ++j) {
            auto* at = reinterpret_cast<__m128i*>(out + 16 * j);
            if (kAround)
                _mm_stream_si128(at, v[j % kLoads]);
            else
                _mm_store_si128(at, v[j % kLoads]);
        }
    }
    _mm_sfence();
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// The same a vector of 64 bytes at a time, per four lines written `kLoads` lines read.
template <int kLoads, bool kAround>
__attribute__((target("avx512f"))) void FillReadingAvx512(unsigned char*& out, std::size_t& bytes,
                                                          const unsigned char*& in) {
    for (; bytes >= 256; bytes -= 256, out += 256, in += 64 * kLoads) {
        __m512i v[kLoads];
        for (int i = 0; i < kLoads; ++i) v[i] = _mm512_loadu_si512(in + 64 * i);
        for (int j = 0; j < 4; ++j) {
            auto* at = reinterpret_cast<__m512i*>(out + 64 * j);
            if (kAround)
                _mm512_stream_si512(at, v[j % kLoads]);
            else
                _mm512_store_si512(at, v[j % kLoads]);
        }
    }
    _mm_sfence();
    // Clears the upper register halves, so that SSE code run afterwards is not slowed by them.
    _mm256_zeroupper();
}
#endif

template <int kLoads, bool kAround>
void FillReadingWay(unsigned char*& out, std::size_t& bytes, const unsigned char*& in) {
#if defined(__x86_64__) && defined(__GNUC__)
    // The aligned 64-byte stores fault on any other address, so a block aligned to only 16 bytes
    // takes the SSE2 way. After this return up to 255 bytes are left for the caller.
    if (__builtin_cpu_supports("avx512f") && reinterpret_cast<std::uintptr_t>(out) % 64 == 0)
        return FillReadingAvx512<kLoads, kAround>(out, bytes, in);
#endif
#if defined(__SSE2__)
    if (reinterpret_cast<std::uintptr_t>(out) % 16 == 0)
        FillReadingSse2<kLoads, kAround>(out, bytes, in);
#else
    (void)out, (void)bytes, (void)in;
#endif
}

// Turns the run-time flag into a template argument, so the loops carry no test of it.
template <int kLoads>
void FillReadingWay(unsigned char*& out, std::size_t& bytes, const unsigned char*& in,
                    bool around) {
    if (around)
        FillReadingWay<kLoads, true>(out, bytes, in);
    else
        FillReadingWay<kLoads, false>(out, bytes, in);
}

}  // namespace

void FillReading(void* to, std::size_t bytes, const void* from, int loads, bool around) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (loads == 1) FillReadingWay<1>(out, bytes, in, around);
    if (loads == 3) FillReadingWay<3>(out, bytes, in, around);
    // Reads in the same proportion as the vector loops: with `loads` 3, bytes 0 to 4 come from 0,
    // 0, 1, 2, 3. Any `loads` but 1 or 3 is handled here entirely.
    for (std::size_t i = 0; i < bytes; ++i) out[i] = in[i * static_cast<std::size_t>(loads) / 4];
}
