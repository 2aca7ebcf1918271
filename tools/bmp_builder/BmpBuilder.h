#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BmpFormat.h"
#include "core/Color.h"

// Writes BMP files of every kind the reader takes, so that tests build their fixtures in
// place instead of keeping binary files, and so that the sample sprites can be drawn in code.

enum class BmpCompression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// What the picture shows.
struct BmpPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Top row first: palette indices at up to 8 bits a pixel, 0xFFRRGGBB colours above that.
    std::vector<std::uint32_t> pixels;
    std::vector<core::Pixel> palette;
};

// How the file stores it.
struct BmpLayout {
    std::uint32_t headerSize = 40;  // 12 (core), 40, 52, 56, 108 or 124
    std::uint16_t bitCount = 24;
    BmpCompression compression = BmpCompression::Rgb;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue; only with BitFields
    bool topDown = false;
    std::uint32_t colorsUsed = 0;  // stored as is; the table written is always the whole palette
    bool setUnusedBits = false;    // at 16 and 32 bits, ones in the bits no channel owns
    std::uint32_t gap = 0;         // junk bytes between the colour table and the pixels
    std::optional<std::vector<std::uint8_t>> pixelData =
        std::nullopt;  // stored instead of `pixels`
};

std::vector<std::uint8_t> BuildBmp(const BmpPicture& picture, const BmpLayout& layout = {});

// Where the fields worth spoiling live in a file with an info header, from its start.
namespace BmpField {
constexpr std::size_t PixelOffset = core::Bmp::FileHeader::PixelOffset.offset;
constexpr std::size_t Info = core::Bmp::FileHeader::kSize;
constexpr std::size_t HeaderSize = Info + core::Bmp::InfoHeader::HeaderSize.offset;
constexpr std::size_t Width = Info + core::Bmp::InfoHeader::Width.offset;
constexpr std::size_t Height = Info + core::Bmp::InfoHeader::Height.offset;
constexpr std::size_t Planes = Info + core::Bmp::InfoHeader::Planes.offset;
constexpr std::size_t BitCount = Info + core::Bmp::InfoHeader::BitCount.offset;
constexpr std::size_t Compression = Info + core::Bmp::InfoHeader::Compression.offset;
constexpr std::size_t ColorsUsed = Info + core::Bmp::InfoHeader::ColorsUsed.offset;
constexpr std::size_t Masks = Info + core::Bmp::InfoHeader::RedMask.offset;  // red, green, blue
}  // namespace BmpField

void PutLe16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value);
void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

// A copy of `bytes` with the field at `at`, of `size` bytes (2 or 4), set to `value`.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                  std::uint32_t value, int size = 4);

// Writes `bytes` to the file at `path`; false when it could not.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
