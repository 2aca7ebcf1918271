#pragma once

#include <cstddef>

// The tests' own operator new, which can be made to fail as a process out of memory would.
enum class Allocations {
    Succeed,
    // Until the emergency reserve is handed back, as when it is all that is left; all of them
    // if it is not held.
    FailWhileReserveHeld,
    Fail,
};

void SetAllocations(Allocations allocations);

// Counts from now on the blocks of exactly `bytes` that this thread asks for, such as the
// pixels of a picture of that size.
void CountAllocationsOf(std::size_t bytes);
int CountedAllocations();
