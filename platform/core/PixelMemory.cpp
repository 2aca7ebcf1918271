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
    // When no huge page is free the kernel falls back to small ones, and a fault for each of
    // them took a large picture twice as long or more, now and then. Every pixel is written
    // anyway: the kernel lays all the pages in at once, whichever size it finds.
#ifdef MADV_POPULATE_WRITE
    ::madvise(block, rounded, MADV_POPULATE_WRITE);
#endif
    return block;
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
