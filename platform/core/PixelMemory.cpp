#include "core/PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace core {

namespace {

// Pictures are made and freed on any thread. Constant-initialised, and with nothing to do at
// exit: a picture freed by a static destructor still finds them.
std::mutex spareMutex;
void* spareBlock = nullptr;
std::size_t spareBytes = 0;

std::size_t Rounded(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

void* TakeSpare(std::size_t rounded) {
    const std::lock_guard lock(spareMutex);
    if (spareBytes != rounded) return nullptr;
    spareBytes = 0;
    return std::exchange(spareBlock, nullptr);
}

// When no huge page is free the kernel falls back to small ones, and a fault for each of them
// took a large picture twice as long or more, now and then. Every pixel is written anyway: the
// kernel lays all the pages in at once, whichever size it finds. For a kept block whose pages
// are all still there this costs a walk of its page tables.
void Populate(void* block, std::size_t rounded) {
#ifdef MADV_POPULATE_WRITE
    ::madvise(block, rounded, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)rounded;
#endif
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
    const std::size_t rounded = Rounded(bytes);
    if (void* kept = TakeSpare(rounded)) {
        Populate(kept, rounded);  // the system may have taken back some of its pages
        return kept;
    }
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block && ReleaseSparePixelMemory()) block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(block, rounded, MADV_HUGEPAGE);  // only advice: without huge pages all still works
#endif
    Populate(block, rounded);
    return block;
}

void FreePixelMemory(void* block, std::size_t bytes) noexcept {
    const std::size_t rounded = Rounded(bytes);
#ifdef MADV_FREE
    // Its contents are of no more use: under memory pressure the system may take its pages
    // back instead of swapping or failing someone else, and supplies them again when needed.
    ::madvise(block, rounded, MADV_FREE);
#endif
    std::unique_lock lock(spareMutex);
    void* replaced = std::exchange(spareBlock, block);
    spareBytes = rounded;
    lock.unlock();
    std::free(replaced);
}

bool ReleaseSparePixelMemory() noexcept {
    std::unique_lock lock(spareMutex);
    void* spare = std::exchange(spareBlock, nullptr);
    spareBytes = 0;
    lock.unlock();
    std::free(spare);
    return spare != nullptr;
}

}  // namespace core
