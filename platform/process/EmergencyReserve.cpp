#include "process/EmergencyReserve.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace {

// Enough for the box, its window's backing store and its font, as measured under a limit of the
// address space; never touched, so it costs no memory, only addresses.
constexpr std::size_t kBytes = std::size_t{8} << 20;
// The box's backing store in shared memory passes a descriptor; with none free, the toolkit
// waits for it forever.
constexpr int kDescriptors = 4;

void* memory = nullptr;
int descriptors[kDescriptors] = {-1, -1, -1, -1};

}  // namespace

namespace EmergencyReserve {

void Take() noexcept {
    if (!memory) {
        void* block = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (block != MAP_FAILED) memory = block;
    }
    for (int& descriptor : descriptors)
        if (descriptor < 0) descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void Release() noexcept {
    if (memory) ::munmap(memory, kBytes);
    memory = nullptr;
    for (int& descriptor : descriptors) {
        if (descriptor >= 0) ::close(descriptor);
        descriptor = -1;
    }
}

bool Held() noexcept {
    if (!memory) return false;
    for (int descriptor : descriptors)
        if (descriptor < 0) return false;
    return true;
}

}  // namespace EmergencyReserve
