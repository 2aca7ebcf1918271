#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

// Where the fields of a BMP file's headers lie, by the names of the format's own documents,
// for the reader and for whatever writes such files. Every field is little-endian; offsets
// count from the start of the header that holds the field.
namespace Bmp {

struct Field {
    std::size_t offset;
    std::size_t size;  // 2 or 4 bytes
};

// BITMAPFILEHEADER (Microsoft, Win32 API reference, wingdi.h), at the start of the file.
namespace FileHeader {
constexpr std::size_t kSize = 14;
constexpr Field Type{0, 2};  // "BM"
constexpr Field FileSize{2, 4};
constexpr Field Reserved{6, 4};
constexpr Field PixelOffset{10, 4};  // bfOffBits: where the pixel data starts in the file
}  // namespace FileHeader

// BITMAPCOREHEADER (Microsoft, Win32 API reference, wingdi.h; the OS/2 1.x header), after the
// file header when its size field says 12.
namespace CoreHeader {
constexpr std::size_t kSize = 12;
constexpr Field HeaderSize{0, 4};
constexpr Field Width{4, 2};
constexpr Field Height{6, 2};
constexpr Field Planes{8, 2};
constexpr Field BitCount{10, 2};
}  // namespace CoreHeader

// BITMAPINFOHEADER (Microsoft, Win32 API reference, wingdi.h), 40 bytes, and the headers that
// only append to it: the 52- and 56-byte ones that Adobe's tools write (BITMAPV2INFOHEADER and
// BITMAPV3INFOHEADER, which Microsoft never documented), BITMAPV4HEADER (108) and
// BITMAPV5HEADER (124).
namespace InfoHeader {
constexpr std::size_t kSize = 40;
constexpr Field HeaderSize{0, 4};
constexpr Field Width{4, 4};
constexpr Field Height{8, 4};  // negative: the rows are stored top row first
constexpr Field Planes{12, 2};
constexpr Field BitCount{14, 2};
constexpr Field Compression{16, 4};
constexpr Field ImageSize{20, 4};
constexpr Field XPelsPerMeter{24, 4};
constexpr Field YPelsPerMeter{28, 4};
constexpr Field ColorsUsed{32, 4};
constexpr Field ColorsImportant{36, 4};
// The bit-field masks: inside the header from 52 bytes on; after a 40-byte header they follow
// it, in the same order.
constexpr Field RedMask{40, 4};
constexpr Field GreenMask{44, 4};
constexpr Field BlueMask{48, 4};
constexpr Field AlphaMask{52, 4};       // from 56 bytes on
constexpr Field ColorSpaceType{56, 4};  // from 108 bytes on
constexpr Field Intent{108, 4};         // from 124 bytes on
}  // namespace InfoHeader

// The compression field's values that a picture can be shown from.
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The little-endian number in the `size` bytes (1 to 4) at `p`: how every field of the headers
// and every stored pixel value is read.
inline std::uint32_t ReadLe(const std::uint8_t* p, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t{p[i]} << (8 * i);
    return value;
}

// The field's value in `header`, which must hold it.
inline std::uint32_t Get(const std::uint8_t* header, Field field) {
    return ReadLe(header + field.offset, field.size);
}

inline void Put(std::uint8_t* header, Field field, std::uint32_t value) {
    for (std::size_t i = 0; i < field.size; ++i)
        header[field.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace Bmp

}  // namespace core
