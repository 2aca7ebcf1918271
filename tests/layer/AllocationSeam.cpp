#include "AllocationSeam.h"

#include "ObservedReserve.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<Allocations> mode{Allocations::Succeed};
// Whether the reserve has been handed back since memory ran out, which leaves room from then
// on; a reserve missing when it runs out leaves none.
std::atomic<bool> reserveGone{false};
// Counted on the thread that asked alone, so that the blocks of the toolkit's own threads
// never add to it.
thread_local std::size_t countedSize = 0;
thread_local int counted = 0;

bool Fails() noexcept {
    switch (mode.load(std::memory_order_relaxed)) {
        case Allocations::Succeed:
            return false;
        case Allocations::FailWhileReserveHeld:
            if (!reserveGone && !ReserveHeld()) reserveGone = true;
            return !reserveGone;
        case Allocations::Fail:
            return true;
    }
    return false;
}

void* Allocate(std::size_t size) noexcept {
    if (size == countedSize) ++counted;
    return Fails() ? nullptr : std::malloc(size ? size : 1);
}

}  // namespace

void SetAllocations(Allocations allocations) {
    if (allocations == Allocations::FailWhileReserveHeld && !ReserveHeld())
        allocations = Allocations::Fail;
    reserveGone = false;
    mode.store(allocations);
}

void CountAllocationsOf(std::size_t bytes) {
    counted = 0;
    countedSize = bytes;
}

int CountedAllocations() {
    return counted;
}

// Every form of the plain operators, so that a sanitizer's own never meets ours on one block.
void* operator new(std::size_t size) {
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
