// Feeds arbitrary bytes to the BMP decoder: it must give a picture or a refusal, never crash,
// and stay within the memory budget of the run. The same bytes read as a file, in pieces from
// the descriptor, must give the same result.

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "DecodeBytes.h"
#include "core/BmpReader.h"

using namespace core;

namespace {

// A 60-byte file may announce a picture of a gigabyte; a smaller cap keeps such files within
// the fuzzer's memory limit while leaving every decoding path reachable.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 18;

void Check(bool holds) {
    if (!holds) std::abort();
}

bool KnownDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool Same(const BmpResult& a, const BmpResult& b) {
    const auto* errorA = std::get_if<BmpError>(&a);
    const auto* errorB = std::get_if<BmpError>(&b);
    if (errorA || errorB)
        return errorA && errorB && errorA->kind == errorB->kind && errorA->reason == errorB->reason;
    return std::get<Bitmap>(a) == std::get<Bitmap>(b);
}

// The input as a file in memory, opened afresh by its name as the program opens its pictures.
BmpResult ReadAsFile(const std::uint8_t* data, std::size_t size) {
    static const int fd = ::memfd_create("bmp", MFD_CLOEXEC);
    Check(fd >= 0);
    Check(::ftruncate(fd, 0) == 0);
    for (std::size_t written = 0; written < size;) {
        ssize_t n = ::pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        Check(n > 0);
        written += static_cast<std::size_t>(n);
    }
    return ReadBmpFile("/proc/self/fd/" + std::to_string(fd), kMaxPixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BmpResult result = DecodeBytes(std::span<const std::uint8_t>(data, size), kMaxPixels);
    Check(Same(result, ReadAsFile(data, size)));
    if (const auto* error = std::get_if<BmpError>(&result)) {
        Check(error->kind != BmpError::Kind::CannotOpen);
        Check(error->kind != BmpError::Kind::OutOfMemory || error->systemCode == ENOMEM);
        Check(!error->reason.empty());
        return 0;
    }
    const Bitmap& picture = std::get<Bitmap>(result);
    if (size == 0) {
        Check(picture.IsEmpty());
        return 0;
    }
    Check(picture.Width() > 0 && picture.Height() > 0);
    Check(static_cast<std::uint64_t>(picture.Width()) * picture.Height() <= kMaxPixels);
    Check(KnownDepth(picture.SourceBitsPerPixel()));
    // Reading every pixel lets the sanitizers see any that lie outside the allocation.
    Pixel opaque = ~Pixel{0};
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        const Pixel* row = picture.Row(y);
        for (std::int32_t x = 0; x < picture.Width(); ++x) opaque &= row[x];
    }
    Check((opaque & kOpaque) == kOpaque);
    return 0;
}
