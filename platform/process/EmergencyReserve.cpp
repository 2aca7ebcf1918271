#include "process/EmergencyReserve.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace {

// Enough for the box, its window's backing store and its font, as measured under a limit of the
// address space; never touched, so it costs no memory, only addresses.
constexpr std::size_t kBytes = std::size_t{8} << 20;

}  // namespace

EmergencyReserve::~EmergencyReserve() {
    EmergencyReserve::Release();
}

void EmergencyReserve::Take() noexcept {
    if (!memory_) {
        void* block = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (block != MAP_FAILED) memory_ = block;
    }
    for (int& descriptor : descriptors_)
        if (descriptor < 0) descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void EmergencyReserve::Release() noexcept {
    if (memory_) ::munmap(memory_, kBytes);
    memory_ = nullptr;
    for (int& descriptor : descriptors_) {
        if (descriptor >= 0) ::close(descriptor);
        descriptor = -1;
    }
}
