#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "core/BmpReader.h"
#include "core/ByteSource.h"

// The bytes of a file held in memory, as the tests, the benchmarks and the fuzzers hand files
// to the decoder.
class MemorySource final : public core::ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::span<const std::uint8_t> Fetch(std::uint64_t offset, std::size_t) override {
        return offset < bytes_.size() ? bytes_.subspan(static_cast<std::size_t>(offset))
                                      : std::span<const std::uint8_t>();
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// A BMP file decoded from memory.
inline core::BmpResult DecodeBytes(std::span<const std::uint8_t> bytes,
                                   std::uint64_t maxPixels = core::kMaxBmpPixels,
                                   core::Bitmap storage = core::Bitmap()) {
    MemorySource source(bytes);
    return core::DecodeBmp(source, maxPixels, std::move(storage));
}
