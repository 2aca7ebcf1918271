#include "core/PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace core {

namespace {

std::size_t Rounded(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
    const std::size_t rounded = Rounded(bytes);
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(block, rounded, MADV_HUGEPAGE);  // only advice: without huge pages all still works
#endif
    return block;
}

void LayInPixelMemory(void* block, std::size_t bytes) noexcept {
    // Pictures written by stores that bypass the cache came out a few percent sooner with their
    // pages laid in before the first pixel, and where the kernel falls back to small pages a
    // fault for each costs a quarter more again. Pictures written through the cache take their
    // pages as they go: a page the kernel has just cleared is still in the cache for the writes
    // that follow, where one laid in up front has left it and is read back from memory first
    // (a run-length picture of 4096 × 4096 took 1.4 times as long).
#ifdef MADV_POPULATE_WRITE
    ::madvise(block, Rounded(bytes), MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

void FreePixelMemory(void* block, std::size_t bytes) noexcept {
#ifdef MADV_FREE
    // The allocator may keep a block of some megabytes for later instead of giving it back;
    // its contents are of no more use, so that the system may take its pages meanwhile.
    ::madvise(block, Rounded(bytes), MADV_FREE);
#else
    (void)bytes;
#endif
    std::free(block);
}

}  // namespace core
