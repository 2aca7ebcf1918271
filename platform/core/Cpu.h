#pragma once

// What the processor offers beyond the x86-64 baseline, asked once. The ways that use it are
// compiled for it function by function, beside the plain ways that every processor runs.
#if defined(__x86_64__) && defined(__GNUC__)
#define CORE_X86_VECTORS 1

namespace core {

inline bool HasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}

inline bool HasAvx512() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f"));
    return has;
}

// Byte shuffles across a whole 64-byte vector, and the byte-wide operations beside them.
inline bool HasAvx512Vbmi() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") &&
                                                       __builtin_cpu_supports("avx512bw") &&
                                                       __builtin_cpu_supports("avx512vbmi"));
    return has;
}

}  // namespace core
#endif

namespace core {

// Stores that go around the cache reach other threads, and in order, only once fenced. The
// ways that make them leave the fence to their caller, once for all their rows: with a fence
// after each row, a 24-bit decode of 4096 × 4096 took about a tenth longer.
inline void FenceStreamedStores() {
#ifdef CORE_X86_VECTORS
    __builtin_ia32_sfence();
#endif
}

}  // namespace core
