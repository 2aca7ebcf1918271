/*
 * Builds BMP files in memory from a picture and a layout that chooses header size, depth,
 * compression, row order and masks. BuildBmp encodes the pixels first, because the info header
 * records their size, then appends file header, picture header, palette, gap and pixels to one
 * buffer. The pixel offset and file size are written back once the buffer has reached those
 * lengths. For depths up to 8 bits and for RLE the picture's values are palette indices; for
 * deeper ones they are colours. The remaining functions overwrite values in a finished file or
 * save it.
 */
#include "BmpBuilder.h"

#include <fstream>

#include <bit>
#include <stdexcept>

using namespace core;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as BMP stores its numbers; bits above the sixteenth are dropped. Through
// Append32, 0x11223344 becomes 44 33 22 11.
void Append16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Append32(Bytes& out, std::uint32_t v) {
    Append16(out, v & 0xFFFF);
    Append16(out, v >> 16);
}

std::uint32_t Red(Pixel p) {
    return (p >> 16) & 0xFF;
}
std::uint32_t Green(Pixel p) {
    return (p >> 8) & 0xFF;
}
std::uint32_t Blue(Pixel p) {
    return p & 0xFF;
}

// Without bit fields the format fixes the masks: five bits a channel at 16 bits, leaving the top
// bit unused, and eight bits a channel otherwise.
std::array<std::uint32_t, 3> EffectiveMasks(const BmpLayout& layout) {
    if (layout.compression == BmpCompression::BitFields) return layout.masks;
    if (layout.bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

// The top bits of an 8-bit channel, placed in a contiguous mask (an empty one, which the
// tests write to see it refused, holds nothing).
std::uint32_t Place(std::uint32_t value, std::uint32_t mask) {
    // For an empty mask the width below would come out as -32, and the shift by it would be
    // undefined.
    if (mask == 0) return 0;
    int low = std::countr_zero(mask);
    int bits = std::bit_width(mask) - low;
    // With the green mask 0x03E0, low is 5 and bits is 5, so 200 becomes 200 >> 3 = 25 and lands
    // as 0x0320. A mask wider than eight bits gets the value shifted up, with zeros below.
    std::uint32_t v = bits <= 8 ? value >> (8 - bits) : value << (bits - 8);
    return (v << low) & mask;
}

std::uint32_t PackDirect(Pixel p, const BmpLayout& layout) {
    auto [r, g, b] = EffectiveMasks(layout);
    std::uint32_t word = Place(Red(p), r) | Place(Green(p), g) | Place(Blue(p), b);
    if (layout.setUnusedBits) {
        // Shifting a 32-bit one by 32 is undefined, hence the separate case. At 16 bits with the
        // default masks the bit set here is 0x8000.
        std::uint32_t all = layout.bitCount == 32 ? 0xFFFFFFFFu : (1u << layout.bitCount) - 1;
        word |= all & ~(r | g | b);
    }
    return word;
}

void AppendRow(Bytes& out, const std::uint32_t* row, std::int32_t width, const BmpLayout& layout) {
    // Padding is counted from the row's own start, so it does not depend on what the buffer held
    // before.
    std::size_t start = out.size();
    int bits = layout.bitCount;
    if (bits <= 8) {
        std::uint32_t acc = 0;
        int filled = 0;
        for (std::int32_t x = 0; x < width; ++x) {
            // The leftmost pixel ends up in the highest bits. At 4 bits the indices 1, 2, 3 give
            // 0x12 and, from the leftover below, 0x30. The test for exactly 8 needs a depth that
            // divides 8.
            acc = (acc << bits) | (row[x] & ((1u << bits) - 1));
            filled += bits;
            if (filled == 8) {
                out.push_back(static_cast<std::uint8_t>(acc));
                acc = 0;
                filled = 0;
            }
        }
        // A last byte that is only partly filled is moved up, so that its pixels still start at
        // the top bit.
        if (filled) out.push_back(static_cast<std::uint8_t>(acc << (8 - filled)));
    } else if (bits == 24) {
        for (std::int32_t x = 0; x < width; ++x) {
            out.push_back(static_cast<std::uint8_t>(Blue(row[x])));
            out.push_back(static_cast<std::uint8_t>(Green(row[x])));
            out.push_back(static_cast<std::uint8_t>(Red(row[x])));
        }
    } else {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t word = PackDirect(row[x], layout);
            if (bits == 16)
                Append16(out, word);
            else
                Append32(out, word);
        }
    }
    while ((out.size() - start) % 4) out.push_back(0);
}

// Runs of two or more equal pixels become repeats, stretches without such runs become
// literals (or single repeats when shorter than the three pixels a literal needs).
void AppendRleRow(Bytes& out, const std::uint32_t* row, std::int32_t width, bool four) {
    // A 4-bit repeat alternates between the two halves of its byte, so both halves hold the same
    // index.
    auto code = [four](std::uint32_t v) {
        return static_cast<std::uint8_t>(four ? (v << 4) | v : v);
    };
    std::int32_t i = 0;
    while (i < width) {
        // A repeat's count is one byte, so a run stops at 255 and the rest of a longer one is
        // handled by the next turn.
        std::int32_t run = 1;
        while (i + run < width && run < 255 && row[i + run] == row[i]) ++run;
        if (run >= 2) {
            out.insert(out.end(), {static_cast<std::uint8_t>(run), code(row[i])});
            i += run;
            continue;
        }
        // No run starts at i, so that pixel always belongs to the stretch and the loop advances.
        // The stretch stops before the next equal pair: in 1 2 3 4 4 it takes 1 2 3 and leaves the
        // pair to become a repeat.
        std::int32_t end = i + 1;
        while (end < width && end - i < 255 && !(end + 1 < width && row[end] == row[end + 1]))
            ++end;
        std::int32_t n = end - i;
        // After a zero byte, 0, 1 and 2 mean end of line, end of bitmap and a position jump, so a
        // literal can't have those lengths. Each pixel becomes a repeat of one instead.
        if (n < 3) {
            for (; i < end; ++i) out.insert(out.end(), {1, code(row[i])});
            continue;
        }
        out.insert(out.end(), {0, static_cast<std::uint8_t>(n)});
        std::size_t start = out.size();
        for (std::int32_t k = 0; k < n; ++k) {
            std::uint8_t v = static_cast<std::uint8_t>(row[i + k]);
            if (!four)
                out.push_back(v);
            else if (k % 2 == 0)
                out.push_back(static_cast<std::uint8_t>(v << 4));
            else
                out.back() |= v & 0xF;
        }
        // Literal data must fill an even number of bytes. Pixels 1 2 3 give 00 03 01 02 03 00 at 8
        // bits, but 00 03 12 30 at 4 bits, which needs no padding.
        if ((out.size() - start) % 2) out.push_back(0);
        i = end;
    }
}

Bytes EncodePixels(const BmpPicture& picture, const BmpLayout& layout) {
    Bytes out;
    bool rle =
        layout.compression == BmpCompression::Rle8 || layout.compression == BmpCompression::Rle4;
    for (std::int32_t r = 0; r < picture.height; ++r) {
        // Rows are stored bottom first unless the layout is top-down: with a height of 3, y runs
        // 2, 1, 0.
        std::int32_t y = layout.topDown ? r : picture.height - 1 - r;
        const std::uint32_t* row =
            picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        if (!rle) {
            AppendRow(out, row, picture.width, layout);
            continue;
        }
        AppendRleRow(out, row, picture.width, layout.compression == BmpCompression::Rle4);
        // End of line goes only between rows; the last row is closed by the end of bitmap after
        // the loop.
        if (r + 1 < picture.height) out.insert(out.end(), {0, 0});
    }
    if (rle) out.insert(out.end(), {0, 1});
    return out;
}

// Builds the header in a buffer of its own, because field offsets count from the header's start.
// Fields not listed stay zero, and each listed one must lie within size.
void AppendHeader(Bytes& out, std::size_t size,
                  const std::vector<std::pair<Bmp::Field, std::uint32_t>>& fields) {
    Bytes header(size, 0);
    for (auto [field, value] : fields) Bmp::Put(header.data(), field, value);
    out.insert(out.end(), header.begin(), header.end());
}

void AppendInfoHeader(Bytes& out, const BmpPicture& picture, const BmpLayout& layout,
                      std::size_t imageSize) {
    using namespace Bmp::InfoHeader;
    bool bitFields = layout.compression == BmpCompression::BitFields;
    std::array<std::uint32_t, 3> masks = bitFields ? layout.masks : std::array<std::uint32_t, 3>{};
    std::vector<std::pair<Bmp::Field, std::uint32_t>> fields = {
        {HeaderSize, layout.headerSize},
        {Width, static_cast<std::uint32_t>(picture.width)},
        {Height, static_cast<std::uint32_t>(layout.topDown ? -picture.height : picture.height)},
        {Planes, 1},
        {BitCount, layout.bitCount},
        {Compression, static_cast<std::uint32_t>(layout.compression)},
        {ImageSize, static_cast<std::uint32_t>(imageSize)},
        {XPelsPerMeter, 2835},  // 72 dots per inch
        {YPelsPerMeter, 2835},
        {ColorsUsed, layout.colorsUsed},
    };
    // After a plain info header the masks follow it, where the later headers hold them; those
    // keep them even without bit fields, and the sRGB colour space with its picture intent.
    if (layout.headerSize > kSize || bitFields)
        fields.insert(fields.end(),
                      {{RedMask, masks[0]}, {GreenMask, masks[1]}, {BlueMask, masks[2]}});
    if (layout.headerSize >= 108) fields.push_back({ColorSpaceType, 0x73524742});  // 'sRGB'
    if (layout.headerSize >= 124) fields.push_back({Intent, 4});
    // The three masks add 12 bytes behind a plain info header, while its HeaderSize field still
    // gives the size without them.
    std::size_t size = layout.headerSize == kSize && bitFields ? kSize + 12 : layout.headerSize;
    AppendHeader(out, size, fields);
}

}  // namespace

std::vector<std::uint8_t> BuildBmp(const BmpPicture& picture, const BmpLayout& layout) {
    std::uint32_t h = layout.headerSize;
    if (h != 12 && h != 40 && h != 52 && h != 56 && h != 108 && h != 124)
        throw std::invalid_argument("BuildBmp: unknown header size");
    // Pixel data supplied by the layout is used as it is, so the picture's own pixels are not read
    // and their count doesn't matter.
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height &&
        !layout.pixelData)
        throw std::invalid_argument("BuildBmp: pixel count does not match the size");

    Bytes pixels = layout.pixelData ? *layout.pixelData : EncodePixels(picture, layout);
    Bytes out;
    // The sizes and the pixel offset are filled in below.
    AppendHeader(out, Bmp::FileHeader::kSize, {{Bmp::FileHeader::Type, 'B' | ('M' << 8)}});
    if (h == Bmp::CoreHeader::kSize) {
        using namespace Bmp::CoreHeader;
        AppendHeader(out, kSize,
                     {{HeaderSize, kSize},
                      {Width, static_cast<std::uint32_t>(picture.width)},
                      {Height, static_cast<std::uint32_t>(picture.height)},
                      {Planes, 1},
                      {BitCount, layout.bitCount}});
    } else {
        AppendInfoHeader(out, picture, layout, pixels.size());
    }
    // Palette entries are blue, green, red; a fourth, zero byte follows in every header kind
    // except the 12-byte one.
    for (Pixel p : picture.palette) {
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(Blue(p)), static_cast<std::uint8_t>(Green(p)),
                    static_cast<std::uint8_t>(Red(p))});
        if (h != 12) out.push_back(0);
    }
    // The filler is not zero, so a reader that takes the pixels from right behind the palette
    // instead of from PixelOffset gets different values.
    out.insert(out.end(), layout.gap, 0xA5);
    // The buffer now ends exactly where the pixels begin. With a 40-byte header and no masks,
    // palette or gap that is 14 + 40 = 54.
    Bmp::Put(out.data(), Bmp::FileHeader::PixelOffset, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), pixels.begin(), pixels.end());
    Bmp::Put(out.data(), Bmp::FileHeader::FileSize, static_cast<std::uint32_t>(out.size()));
    return out;
}

// Overwrites bytes in place and never lengthens the file: with 10 bytes, 8 is the last position
// accepted and 9 throws before anything is written.
void PutLe16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    if (at + 2 > bytes.size()) throw std::out_of_range("PutLe16");
    Bmp::Put(bytes.data(), {at, 2}, value);
}

void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    if (at + 4 > bytes.size()) throw std::out_of_range("PutLe32");
    Bmp::Put(bytes.data(), {at, 4}, value);
}

// Works on its own copy, so one built file can serve for several variants. A size of 2 writes the
// low 16 bits of the value; any other size writes four bytes.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                  std::uint32_t value, int size) {
    if (size == 2)
        PutLe16(bytes, at, static_cast<std::uint16_t>(value));
    else
        PutLe32(bytes, at, value);
    return bytes;
}

// Replaces a file that is already there. If the path can't be opened, the stream is in a failed
// state, the write does nothing and the result is false.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
