#include "MemoryFloor.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

namespace {

void* HugePageBlock(std::size_t bytes, bool layIn) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(block, rounded, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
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
    _mm_sfence();
#endif
    std::memset(out, value, bytes);
}

void StreamCopy(void* to, const void* from, std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
#if defined(__SSE2__)
    while (bytes && reinterpret_cast<std::uintptr_t>(out) % 16) *out++ = *in++, --bytes;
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
