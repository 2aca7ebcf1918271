/*
 * Feeds BMP bytes to the reader and compares the returned variant, a Bitmap or a BmpError, with an
 * answer worked out separately. Most cases start from a BmpPicture and a BmpLayout that BuildBmp
 * turns into bytes, sometimes patched or cut afterwards; ByteFile assembles others from literal
 * offsets, so that reader and builder cannot share a mistake. The bytes go through DecodeBytes in
 * memory or through ReadBmpFile from a temporary directory. SamePixels and Refused judge the
 * result and give a readable reason on failure, while the parameterised suites keep their inputs
 * in tables apart from the test bodies.
 */
#include "DecodeBytes.h"
#include "core/BmpReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CaseName.h"

using namespace core;

namespace {

using testcase::PrintTo;

using Bytes = std::vector<std::uint8_t>;
using Kind = BmpError::Kind;

// Stands for whatever the reader did not paint. No TestPalette entry equals it, so a black pixel
// in an indexed result means an untouched pixel or an index past the palette.
constexpr Pixel kBlack = MakePixel(0, 0, 0);

// Gives up to 256 distinct colours. Red wraps after 16 entries (i = 16 gives 264, stored as 8),
// but green moves by 7 each time and, 7 being odd, repeats only after 256. Red is 8 plus a
// multiple of 16, also after wrapping, so no entry is black.
std::vector<Pixel> TestPalette(int size) {
    std::vector<Pixel> palette;
    for (int i = 0; i < size; ++i)
        palette.push_back(MakePixel(static_cast<std::uint8_t>(16 * i + 8),
                                    static_cast<std::uint8_t>(255 - 7 * i),
                                    static_cast<std::uint8_t>(100 + 3 * i)));
    return palette;
}

// Runs in the left half and changing indices in the right half, so that RLE encodes both
// repeats and literals and every row differs from its neighbours.
BmpPicture Indexed(int width, int height, int colors, int paletteSize) {
    // The pixels hold palette indices, not colours, and run below `colors`, while the palette has
    // `paletteSize` entries. Passing fewer entries than colours yields indices past the table: 6
    // colours with 3 entries leave indices 3, 4 and 5 without one.
    BmpPicture p{width, height, {}, TestPalette(paletteSize)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(
                static_cast<std::uint32_t>(x < width / 2 ? y % colors : (x * 5 + y * 3) % colors));
    return p;
}

// Full-intensity channels only survive any channel width unchanged; the rich colours need
// 8 bits a channel.
BmpPicture Direct(int width, int height, bool pureOnly) {
    // The pixels hold finished colours in top-down row order and the palette stays empty, unlike
    // the indices Indexed stores.
    BmpPicture p{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With pureOnly the three low bits of k switch red, green and blue: x = 2, y = 1 gives
            // k = 5, binary 101, so red and blue are 255 and green is 0. The factor 3 shifts the
            // pattern from one row to the next.
            int k = x + 3 * y;
            p.pixels.push_back(pureOnly
                                   ? MakePixel(k & 1 ? 255 : 0, k & 2 ? 255 : 0, k & 4 ? 255 : 0)
                                   : MakePixel(static_cast<std::uint8_t>(37 * x + 1),
                                               static_cast<std::uint8_t>(53 * y + 2),
                                               static_cast<std::uint8_t>(11 * k + 3)));
        }
    return p;
}

// What the reader must make of a picture: indices beyond the palette show black.
Bitmap Expected(const BmpPicture& p, int bitCount) {
    // Row 0 is the top row here whatever the file's row order, so the same expected picture serves
    // bottom-up and top-down layouts.
    Bitmap out(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // The index is computed in std::size_t, so that y times width cannot overflow an int
            // for a large picture.
            std::uint32_t v = p.pixels[static_cast<std::size_t>(y) * p.width + x];
            // Up to 8 bits the stored value is an index and has to be looked up; above that it is
            // already the colour. The bounds check comes before the lookup because short palettes
            // are used on purpose.
            if (bitCount <= 8) v = v < p.palette.size() ? p.palette[v] : kBlack;
            out.Set(x, y, v);
        }
    return out;
}

// Reports the first difference only, in reading order from the top left. A refusal is reported
// with its reason, so that a failing test tells which check turned the file down.
testing::AssertionResult SamePixels(const BmpResult& result, const Bitmap& expected) {
    if (auto* error = std::get_if<BmpError>(&result))
        return testing::AssertionFailure() << "refused: " << error->reason;
    const Bitmap& got = std::get<Bitmap>(result);
    // Sizes are compared first, since the loops below use the coordinates of `got` to read
    // `expected` as well.
    if (got.Width() != expected.Width() || got.Height() != expected.Height())
        return testing::AssertionFailure() << "size " << got.Width() << "x" << got.Height();
    for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x)
            if (got.At(x, y) != expected.At(x, y))
                return testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << std::hex << got.At(x, y)
                       << ", not " << expected.At(x, y);
    return testing::AssertionSuccess();
}

// Refused as `kind`, and when `reason` is given, by that check and no other.
testing::AssertionResult Refused(const BmpResult& result, Kind kind, const char* reason = nullptr) {
    // Yields null when the result holds a Bitmap, which here is the failure: the file should not
    // have decoded.
    auto* error = std::get_if<BmpError>(&result);
    if (!error) return testing::AssertionFailure() << "decoded";
    // Without a reason only the kind is compared. Tests that name the reason also catch a file
    // refused for the right kind by the wrong check, as many header faults share InvalidGraphic.
    if (error->kind != kind || (reason && error->reason != reason))
        return testing::AssertionFailure()
               << "kind " << static_cast<int>(error->kind) << ": " << error->reason;
    // An out-of-memory refusal must carry ENOMEM as its system code, even when it comes from the
    // size limit and not from a failed allocation. For other kinds the code is not looked at here.
    if (kind == Kind::OutOfMemory && error->systemCode != ENOMEM)
        return testing::AssertionFailure() << "system code " << error->systemCode;
    return testing::AssertionSuccess();
}

// ---- Every variant, decoded against what was written ----

struct VariantCase {
    const char* name;
    BmpPicture picture;
    // Also supplies the bit count that tells Expected whether the picture's values are indices or
    // colours.
    BmpLayout layout;
};

// Each entry pairs a picture with a layout able to hold it without loss. Layouts with 4 to 6 bits
// a channel get pure colours, while 8 or 10 bits a channel get the rich ones. At 24 bits a row of
// 13 pixels takes 39 bytes and is padded to 40. V5Rle8 is 600 wide so that its left half repeats
// one index 300 times, more than the 255 a single count byte can express.
std::vector<VariantCase> Variants() {
    using C = BmpCompression;
    // Five bits of red, six of green, five of blue, from the top bit down. The constant of the
    // same name at namespace scope is declared further below and cannot be used here.
    constexpr std::array<std::uint32_t, 3> k565{0xF800, 0x07E0, 0x001F};
    // 13 pixels wide, so that every depth needs row padding.
    return {
        {"Core1", Indexed(13, 5, 2, 2), {.headerSize = 12, .bitCount = 1}},
        {"Core8", Indexed(13, 5, 200, 256), {.headerSize = 12, .bitCount = 8}},
        {"Core24", Direct(13, 5, false), {.headerSize = 12, .bitCount = 24}},
        {"Info1", Indexed(13, 5, 2, 2), {.bitCount = 1}},
        {"Info4", Indexed(13, 5, 16, 16), {.bitCount = 4}},
        {"Info8", Indexed(13, 5, 256, 256), {.bitCount = 8}},
        {"ShortPalette4", Indexed(13, 5, 6, 3), {.bitCount = 4, .colorsUsed = 3}},
        {"ShortPalette8", Indexed(13, 5, 40, 20), {.bitCount = 8, .colorsUsed = 20}},
        {"Info16Default555", Direct(13, 5, true), {.bitCount = 16, .setUnusedBits = true}},
        {"Info16Masks565",
         Direct(13, 5, true),
         {.bitCount = 16, .compression = C::BitFields, .masks = k565}},
        {"Info24", Direct(13, 5, false), {.bitCount = 24}},
        {"Info24AfterGap", Direct(13, 5, false), {.bitCount = 24, .gap = 7}},
        {"Info32Default", Direct(13, 5, false), {.bitCount = 32}},
        {"V2Masks565",
         Direct(13, 5, true),
         {.headerSize = 52, .bitCount = 16, .compression = C::BitFields, .masks = k565}},
        {"V3Masks32Rgbx",
         Direct(13, 5, false),
         {.headerSize = 56,
          .bitCount = 32,
          .compression = C::BitFields,
          .masks = {0x0000FF, 0x00FF00, 0xFF0000},
          .setUnusedBits = true}},
        {"V3Default32", Direct(13, 5, false), {.headerSize = 56, .bitCount = 32}},
        {"V4Masks444",
         Direct(13, 5, true),
         {.headerSize = 108,
          .bitCount = 16,
          .compression = C::BitFields,
          .masks = {0x0F00, 0x00F0, 0x000F},
          .setUnusedBits = true}},
        {"V4Info8", Indexed(13, 5, 256, 256), {.headerSize = 108, .bitCount = 8}},
        {"V5Masks101010",
         Direct(13, 5, false),
         {.headerSize = 124,
          .bitCount = 32,
          .compression = C::BitFields,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
          .setUnusedBits = true}},
        {"V5Info24", Direct(13, 5, false), {.headerSize = 124, .bitCount = 24}},
        {"TopDown8", Indexed(13, 5, 256, 256), {.bitCount = 8, .topDown = true}},
        {"TopDown24", Direct(13, 5, false), {.bitCount = 24, .topDown = true}},
        {"TopDownMasks565",
         Direct(13, 5, true),
         {.headerSize = 56,
          .bitCount = 16,
          .compression = C::BitFields,
          .masks = k565,
          .topDown = true}},
        {"Rle8", Indexed(13, 5, 20, 20), {.bitCount = 8, .compression = C::Rle8, .colorsUsed = 20}},
        {"Rle4", Indexed(11, 5, 16, 16), {.bitCount = 4, .compression = C::Rle4}},
        {"V5Rle8",
         Indexed(600, 3, 7, 256),
         {.headerSize = 124, .bitCount = 8, .compression = C::Rle8}},
    };
}

class BmpVariantTest : public testing::TestWithParam<VariantCase> {};

// Round trip: BuildBmp writes the picture, the reader decodes it, and Expected works out the
// answer from the picture alone, without going through the file.
TEST_P(BmpVariantTest, DecodesWhatWasWritten) {
    const VariantCase& c = GetParam();
    BmpResult result = DecodeBytes(BuildBmp(c.picture, c.layout));
    EXPECT_TRUE(SamePixels(result, Expected(c.picture, c.layout.bitCount)));
    // A refusal has already failed the check above, so the bit depth is compared only when there
    // is a bitmap to ask.
    if (auto* bitmap = std::get_if<Bitmap>(&result)) {
        EXPECT_EQ(bitmap->SourceBitsPerPixel(), c.layout.bitCount);
    }
}

// GoogleTest needs test names to be unique within a suite and made of letters, digits or
// underscores, so a new table entry has to be named accordingly.
INSTANTIATE_TEST_SUITE_P(AllVariants, BmpVariantTest, testing::ValuesIn(Variants()), CaseName());

// ---- Headers written byte by byte ----

// Files put together here at the offsets of the Win32 structures, written out as numbers, so
// that a field the reader looks for in the wrong place cannot agree with the writer's mistake.
class ByteFile {
public:
    // BITMAPFILEHEADER: bfType at 0, bfSize at 2, bfReserved1 and 2 at 6, bfOffBits at 10.
    explicit ByteFile(std::uint32_t pixelOffset) : bytes_(pixelOffset) {
        // Put stores the low byte first, so 'B' lands at offset 0 and 'M' at offset 1. The buffer
        // was created with pixelOffset zero bytes, so any field not put stays 0.
        Put(0, 'B' | ('M' << 8), 2);
        Put(10, pixelOffset, 4);
    }
    // Writes the low `size` bytes of value in little-endian order: Put(10, 0x0142, 4) stores 42 01
    // 00 00 in hex. The size must not exceed 4, as a larger one would shift a 32-bit value by its
    // full width. Returning the object allows calls to be chained.
    ByteFile& Put(std::size_t at, std::uint32_t value, int size) {
        // Writing past the end grows the file with zeros. Header fields and palettes must
        // therefore stay below pixelOffset, or the bytes appended later no longer begin where the
        // header says.
        if (bytes_.size() < at + static_cast<std::size_t>(size)) bytes_.resize(at + size);
        for (int i = 0; i < size; ++i) bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }
    // Adds at the current end, so the first call lands exactly at pixelOffset and later ones
    // follow on. Row padding is up to the caller.
    ByteFile& Append(std::initializer_list<std::uint8_t> data) {
        bytes_.insert(bytes_.end(), data);
        return *this;
    }
    // Call it last: the file size at offset 2 is known only when all data has been appended. The
    // bytes are returned as a copy, so the result outlives a local ByteFile.
    Bytes Done() {
        Put(2, static_cast<std::uint32_t>(bytes_.size()), 4);
        return bytes_;
    }

private:
    Bytes bytes_;
};

// A BITMAPINFOHEADER, or one of the longer headers, at 14: biSize at 14+0, biWidth at 14+4,
// biHeight at 14+8, biPlanes at 14+12, biBitCount at 14+14, biCompression at 14+16,
// biClrUsed at 14+32, biClrImportant at 14+36.
ByteFile InfoFile(std::uint32_t headerSize, std::int32_t width, std::int32_t height,
                  std::uint16_t bitCount, std::uint32_t compression, std::uint32_t pixelOffset) {
    // pixelOffset has to leave room for the header and for any masks or palette behind it. A
    // 40-byte header ends at 54, so three masks of 4 bytes move the pixels to 66.
    ByteFile f(pixelOffset);
    f.Put(14, headerSize, 4).Put(18, static_cast<std::uint32_t>(width), 4);
    // A negative height, which marks rows stored top first, keeps its two's complement bit pattern
    // through the cast. The plane count is fixed at 1; resolution, image size and colour counts
    // stay 0 unless the caller puts them.
    f.Put(22, static_cast<std::uint32_t>(height), 4).Put(26, 1, 2).Put(28, bitCount, 2);
    f.Put(30, compression, 4);
    return f;
}

constexpr Pixel kRed = MakePixel(255, 0, 0);
constexpr Pixel kGreen = MakePixel(0, 255, 0);
constexpr Pixel kBlue = MakePixel(0, 0, 255);
// Three different channel values, so that any swap of channels shows; the pure colours alone would
// not notice an error of scale.
constexpr Pixel kGrey = MakePixel(0x20, 0x40, 0x80);

struct ByteCase {
    const char* name;
    std::function<Bytes()> make;
    // Needs at least one row and rows of equal length, because the expected bitmap takes its width
    // from the first row.
    std::vector<std::vector<Pixel>> rows;  // top row first
};

class BmpByteLayoutTest : public testing::TestWithParam<ByteCase> {};

// Sets the decoded bytes against rows written out by hand; neither BuildBmp nor Expected takes
// part.
TEST_P(BmpByteLayoutTest, ReadsFieldsWhereWin32PutsThem) {
    const auto& rows = GetParam().rows;
    Bitmap expected(static_cast<std::int32_t>(rows[0].size()),
                    static_cast<std::int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            expected.Set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), rows[y][x]);
    EXPECT_TRUE(SamePixels(DecodeBytes(GetParam().make()), expected));
}

std::vector<ByteCase> ByteLayouts() {
    return {
        // BI_BITFIELDS after a 40-byte header: red, green and blue masks at 54, 58 and 62.
        {"Info16MasksAfterHeader",
         [] {
             // Masks fill 54 to 65 and pixels start at 66. The words F800, 07E0 and 001F each fill
             // one mask, giving pure red, green and blue. Three pixels take 6 bytes, so two zero
             // bytes pad the row to 8.
             auto f = InfoFile(40, 3, 1, 16, 3, 66);
             f.Put(54, 0xF800, 4).Put(58, 0x07E0, 4).Put(62, 0x001F, 4);
             return f.Append({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}).Done();
         },
         {{kRed, kGreen, kBlue}}},
        // BITMAPV4HEADER: bV4RedMask, bV4GreenMask, bV4BlueMask, bV4AlphaMask at 14+40 on;
        // masks that no default shares, and rows stored top row first.
        {"V4Masks32TopDown",
         [] {
             // 14 + 108 gives the pixel offset 122, and the height of -2 asks for top-down rows.
             // With these masks byte 0 of a pixel is alpha, byte 1 red, byte 2 green and byte 3
             // blue: 55 20 40 80 reads as the grey 20 40 80, and the 55 must not leak into the
             // colour.
             auto f = InfoFile(108, 2, -2, 32, 3, 122);
             f.Put(54, 0x0000FF00, 4).Put(58, 0x00FF0000, 4).Put(62, 0xFF000000, 4);
             f.Put(66, 0x000000FF, 4);
             return f
                 .Append({0, 0, 0, 0xFF, 0, 0xFF, 0, 0})  // blue, red
                 .Append({0, 0, 0xFF, 0, 0x55, 0x20, 0x40, 0x80})
                 .Done();  // green, grey
         },
         {{kBlue, kRed}, {kGreen, kGrey}}},
        // BITMAPV5HEADER, 124 bytes: the same masks, rows bottom row first.
        {"V5Masks16",
         [] {
             // Red sits in the low five bits and blue in the high ones, the reverse of the default
             // 5-5-5 layout, so a reader ignoring the masks would swap them. The word 7C00 is blue
             // here. Two pixels fill 4 bytes and need no padding.
             auto f = InfoFile(124, 2, 2, 16, 3, 138);
             f.Put(54, 0x001F, 4).Put(58, 0x03E0, 4).Put(62, 0x7C00, 4);
             return f
                 .Append({0x1F, 0x00, 0x00, 0x7C})  // bottom: red, blue
                 .Append({0xE0, 0x03, 0x00, 0x00})  // top: green, black
                 .Done();
         },
         {{kGreen, kBlack}, {kRed, kBlue}}},
        // biClrUsed (14+32) says 2 colours are stored, biClrImportant (14+36) that 1 matters:
        // index 2 lies past the table and shows black.
        {"Info8ColorsUsedNotImportant",
         [] {
             // Two palette entries of 4 bytes after offset 54 put the pixels at 62. Taking the
             // count from offset 50 instead would leave one colour, and index 1 would turn black
             // instead of green.
             auto f = InfoFile(40, 3, 1, 8, 0, 62);
             f.Put(46, 2, 4).Put(50, 1, 4);
             f.Put(54, 0x0000FF, 4).Put(58, 0x00FF00, 4);  // RGBQUAD: blue, green, red, 0
             return f.Append({1, 0, 2, 0}).Done();
         },
         {{kGreen, kBlue, kBlack}}},
        // BITMAPCOREHEADER at 14: bcSize, then 16-bit bcWidth at 14+4, bcHeight at 14+6,
        // bcPlanes at 14+8, bcBitCount at 14+10; RGBTRIPLE colours of 3 bytes.
        {"Core1",
         [] {
             // 14 + 12 puts the palette at 26, and two entries of 3 bytes end at 32. The value
             // 0x0000FF is stored as FF 00 00, which is blue first. The highest bit is the
             // leftmost pixel, so 010 reads blue, red, blue.
             ByteFile f(32);
             f.Put(14, 12, 4).Put(18, 3, 2).Put(20, 1, 2).Put(22, 1, 2).Put(24, 1, 2);
             f.Put(26, 0x0000FF, 3).Put(29, 0xFF0000, 3);
             return f.Append({0b01000000, 0, 0, 0}).Done();
         },
         {{kBlue, kRed, kBlue}}},
        // RLE4 (biCompression 2): a run of 3 alternating indices, a literal of 3, end of line.
        {"Rle4",
         [] {
             // The pair 3, 0x12 alternates indices 1, 2, 1, giving green, red, green. The literal
             // 0, 3 takes indices 0, 2, 1 from 0x02 0x10, giving blue, red, green; its last nibble
             // is unused. Two data bytes are already an even number, so no padding byte follows.
             auto f = InfoFile(40, 6, 1, 4, 2, 66);
             f.Put(46, 3, 4);
             f.Put(54, 0x0000FF, 4).Put(58, 0x00FF00, 4).Put(62, 0xFF0000, 4);
             return f.Append({3, 0x12, 0, 3, 0x02, 0x10, 0, 1}).Done();
         },
         {{kGreen, kRed, kGreen, kBlue, kRed, kGreen}}},
    };
}

INSTANTIATE_TEST_SUITE_P(Win32Layouts, BmpByteLayoutTest, testing::ValuesIn(ByteLayouts()),
                         CaseName());

// ---- Channels of 16- and 32-bit pixels widened to 8 bits ----

struct ChannelCase {
    std::uint16_t bitCount;
    std::optional<std::array<std::uint32_t, 3>> masks;  // none: the default layout
    // The raw pixel word before any mask is applied; for 16 bits it must fit in the low two bytes.
    std::uint32_t stored;
    Pixel expected;
};

// GoogleTest finds this overload through the namespace of ChannelCase and prints it for a failing
// case. These cases have no name field, so the description is what identifies them.
void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << std::hex << c.stored << " at " << std::dec << c.bitCount << " bits";
    if (c.masks)
        *os << std::hex << ", masks " << (*c.masks)[0] << " " << (*c.masks)[1] << " "
            << (*c.masks)[2];
}

class BmpChannelTest : public testing::TestWithParam<ChannelCase> {};

// A narrow channel is widened by repeating its bits from the top. In the default 16-bit layout
// 0x4210 holds 16 in each channel, binary 10000, which becomes 10000100 or 0x84. Three bits 101
// become 10110110 or 0xB6, and a full channel of any width reaches 0xFF.
TEST_P(BmpChannelTest, ReplicatesChannelBits) {
    const ChannelCase& c = GetParam();
    Bytes word;
    // Four bytes suit both depths. A 32-bit pixel uses them all; a 16-bit pixel uses the low two,
    // and the two zero bytes left over are the padding of its one-pixel row.
    for (int i = 0; i < 4; ++i) word.push_back(static_cast<std::uint8_t>(c.stored >> (8 * i)));
    BmpLayout layout{.bitCount = c.bitCount, .pixelData = word};
    // Without masks the compression keeps its default, so the reader has to apply its own channel
    // layout.
    if (c.masks) {
        layout.compression = BmpCompression::BitFields;
        layout.masks = *c.masks;
    }
    // The colour fills a single-pixel bitmap, and the picture given to BuildBmp has no pixels of
    // its own because pixelData supplies the stored bytes.
    Bitmap expected(1, 1, c.expected);
    EXPECT_TRUE(SamePixels(DecodeBytes(BuildBmp({1, 1, {}, {}}, layout)), expected))
        << std::hex << c.stored;
}

constexpr std::array<std::uint32_t, 3> k565{0xF800, 0x07E0, 0x001F};
// The cases take the lowest, middle and highest channel values at several widths. In 0x8410 with
// the 5-6-5 masks green is 32 of 63 and widens to 0x82, while red and blue are 16 of 31 and widen
// to 0x84. The word 0x8000 sets only the bit that the default layout leaves out, so it must stay
// black.
INSTANTIATE_TEST_SUITE_P(
    Scaling, BmpChannelTest,
    testing::Values(ChannelCase{16, std::nullopt, 0x7FFF, MakePixel(0xFF, 0xFF, 0xFF)},
                    ChannelCase{16, std::nullopt, 0x4210, MakePixel(0x84, 0x84, 0x84)},
                    ChannelCase{16, std::nullopt, 0x0421, MakePixel(0x08, 0x08, 0x08)},
                    ChannelCase{16, std::nullopt, 0x8000, MakePixel(0, 0, 0)},
                    ChannelCase{16, k565, 0x8410, MakePixel(0x84, 0x82, 0x84)},
                    ChannelCase{16, k565, 0x0821, MakePixel(0x08, 0x04, 0x08)},
                    ChannelCase{16, std::array<std::uint32_t, 3>{4, 2, 1}, 5,
                                MakePixel(255, 0, 255)},
                    ChannelCase{16, std::array<std::uint32_t, 3>{0x0E00, 0x01C0, 0x0038}, 0x0A00,
                                MakePixel(0xB6, 0, 0)},
                    ChannelCase{32, std::nullopt, 0x00123456, MakePixel(0x12, 0x34, 0x56)},
                    ChannelCase{32, std::array<std::uint32_t, 3>{0x3FF00000, 0xFFC00, 0x3FF},
                                0x20000000, MakePixel(0x80, 0, 0)},
                    ChannelCase{32, std::array<std::uint32_t, 3>{0xFF000000, 0xFF0000, 0xFF00},
                                0x12345678, MakePixel(0x12, 0x34, 0x56)},
                    // Two channels of 8 bits and one of 6: the narrow one is still widened.
                    ChannelCase{32, std::array<std::uint32_t, 3>{0x3FC000, 0x3FC0, 0x3F}, 0x3F,
                                MakePixel(0, 0, 0xFF)}));

// ---- Malformed, unsupported and oversized headers ----

BmpPicture Small8() {
    // A full 256-colour palette puts the pixels at 54 + 1024 = 1078 behind a 40-byte header. Rows
    // are 4 bytes, so there is no padding; the patched and cut cases rely on these sizes.
    return Indexed(4, 3, 256, 256);
}
Bytes Info8() {
    return BuildBmp(Small8(), {.bitCount = 8});
}
// Takes the masks as they come, including empty or overlapping ones, so the refusal cases can
// share it with the valid 5-6-5 file.
Bytes Masked16(std::array<std::uint32_t, 3> masks) {
    return BuildBmp(Direct(4, 3, true),
                    {.bitCount = 16, .compression = BmpCompression::BitFields, .masks = masks});
}

struct ErrorCase {
    const char* name;
    std::function<Bytes()> make;
    Kind kind;
    // Pins the case to one check; rewording a message in the reader means changing it here too.
    const char* reason;
};

class BmpErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(BmpErrorTest, IsRefused) {
    EXPECT_TRUE(Refused(DecodeBytes(GetParam().make()), GetParam().kind, GetParam().reason));
}

std::vector<ErrorCase> Errors() {
    using F = std::size_t;
    // Returns a function that builds the file when the test runs. The inner lambda captures by
    // value because it outlives the parameters of this call.
    auto patch = [](F at, std::uint32_t v, int size = 4) {
        return [=] { return Patched(Info8(), at, v, size); };
    };
    // The same for a 24-bit file, needed where the depth itself decides the outcome, as with bit
    // fields or a colour count on a picture without indices.
    auto patch24 = [](F at, std::uint32_t v) {
        return [=] { return Patched(BuildBmp(Direct(4, 3, false)), at, v); };
    };
    // The 12-byte header has 16-bit width and height, so the patch is 2 bytes wide and the height
    // sits at Width + 2. A 4-byte patch would overwrite its neighbour.
    auto core = [](F at, std::uint16_t v) {
        return [=] {
            return Patched(BuildBmp(Small8(), {.headerSize = 12, .bitCount = 8}), at, v, 2);
        };
    };
    // Apart from the altered fields each file is well formed, so the named check is the one that
    // must fire. The height 0x80000000 has no positive counterpart in 32 bits. 65536 × 65536 is
    // 2^32, which would wrap to 0 in 32-bit arithmetic and look small. The core width 65535 must
    // be read as unsigned: as a signed value it would be -1 and fail the width check instead of
    // the size check.
    return {
        {"NotBm", patch(0, 'B' | ('X' << 8), 2), Kind::InvalidGraphic, "not a BMP file"},
        {"Planes0", patch(BmpField::Planes, 0, 2), Kind::InvalidGraphic, "plane count is not 1"},
        {"Planes2", patch(BmpField::Planes, 2, 2), Kind::InvalidGraphic, "plane count is not 1"},
        {"BitCount0", patch(BmpField::BitCount, 0, 2), Kind::InvalidGraphic,
         "unsupported bit count"},
        {"BitCount3", patch(BmpField::BitCount, 3, 2), Kind::InvalidGraphic,
         "unsupported bit count"},
        {"BitCount7", patch(BmpField::BitCount, 7, 2), Kind::InvalidGraphic,
         "unsupported bit count"},
        {"BitCount64", patch(BmpField::BitCount, 64, 2), Kind::InvalidGraphic,
         "unsupported bit count"},
        {"CompressionJpeg", patch(BmpField::Compression, 4), Kind::InvalidGraphic,
         "unsupported compression"},
        {"CompressionUnknown", patch(BmpField::Compression, 9), Kind::InvalidGraphic,
         "unsupported compression"},
        {"Rle4On8Bits", patch(BmpField::Compression, 2), Kind::InvalidGraphic,
         "RLE4 needs 4 bits per pixel"},
        {"BitFieldsOn24Bits", patch24(BmpField::Compression, 3), Kind::InvalidGraphic,
         "bit fields need 16 or 32 bits"},
        {"HeaderSize64", patch(BmpField::HeaderSize, 64), Kind::InvalidGraphic,
         "unknown info header size"},
        {"HeaderSize0", patch(BmpField::HeaderSize, 0), Kind::InvalidGraphic,
         "unknown info header size"},
        {"Width0", patch(BmpField::Width, 0), Kind::InvalidGraphic, "width is not positive"},
        {"WidthNegative", patch(BmpField::Width, static_cast<std::uint32_t>(-4)),
         Kind::InvalidGraphic, "width is not positive"},
        {"Height0", patch(BmpField::Height, 0), Kind::InvalidGraphic, "height out of range"},
        {"HeightMinimum", patch(BmpField::Height, 0x80000000u), Kind::InvalidGraphic,
         "height out of range"},
        {"CoreWidth0", core(BmpField::Width, 0), Kind::InvalidGraphic, "width is not positive"},
        {"CoreHeight0", core(BmpField::Width + 2, 0), Kind::InvalidGraphic, "height out of range"},
        {"RleTopDown",
         [] {
             // Built bottom-up first and then only the sign of the height is changed: 3 rows
             // remain 3 rows, so the direction is the only thing left to object to.
             auto b = BuildBmp(Small8(), {.bitCount = 8, .compression = BmpCompression::Rle8});
             return Patched(b, BmpField::Height, static_cast<std::uint32_t>(-3));
         },
         Kind::InvalidGraphic, "compressed picture stored top-down"},
        {"MaskZero", [] { return Masked16({0xF800, 0x07E0, 0}); }, Kind::InvalidGraphic,
         "empty bit-field mask"},
        {"MasksOverlap", [] { return Masked16({0xF800, 0x0FE0, 0x001F}); }, Kind::InvalidGraphic,
         "overlapping bit-field masks"},
        {"GreenAndBlueMasksOverlap", [] { return Masked16({0xF800, 0x07E0, 0x003F}); },
         Kind::InvalidGraphic, "overlapping bit-field masks"},
        {"ColorsUsedMaximum", patch(BmpField::ColorsUsed, 0xFFFFFFFF), Kind::StreamRead,
         "colour table cut short"},
        {"ColorsUsedMaximum24", patch24(BmpField::ColorsUsed, 0xFFFFFFFF), Kind::StreamRead,
         "colour table cut short"},
        {"JustOverMaxPixels",
         [] { return Patched(Patched(Info8(), BmpField::Width, 16385), BmpField::Height, 16384); },
         Kind::OutOfMemory, "picture too large"},
        {"HugeBoth",
         [] { return Patched(Patched(Info8(), BmpField::Width, 65536), BmpField::Height, 65536); },
         Kind::OutOfMemory, "picture too large"},
        {"HugeTopDown",
         [] {
             // The height -INT32_MAX can still be negated, so it passes the range check and the
             // refusal has to come from the pixel count, about 2^62.
             auto b = Patched(Info8(), BmpField::Width, INT32_MAX);
             return Patched(b, BmpField::Height, static_cast<std::uint32_t>(-INT32_MAX));
         },
         Kind::OutOfMemory, "picture too large"},
        {"CoreHuge",
         [core] { return Patched(core(BmpField::Width, 65535)(), BmpField::Width + 2, 65535, 2); },
         Kind::OutOfMemory, "picture too large"},
    };
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpErrorTest, testing::ValuesIn(Errors()), CaseName());

// ---- A file cut short at each boundary ----

struct CutCase {
    const char* name;
    std::function<Bytes()> make;
    // Number of leading bytes kept; it may not exceed the size of the file that `make` builds.
    std::size_t length;
    std::optional<Kind> kind;  // none: decodes, to a picture that may be partly black
    const char* reason = nullptr;
};

class BmpCutTest : public testing::TestWithParam<CutCase> {};

TEST_P(BmpCutTest, ClassifiesTheCut) {
    Bytes b = GetParam().make();
    // Guards the resize below, which would lengthen a shorter file with zeros instead of cutting
    // it.
    ASSERT_LE(GetParam().length, b.size());
    b.resize(GetParam().length);
    BmpResult result = DecodeBytes(b);
    // In the second branch the streamed BmpError is evaluated only when the check has failed, so
    // reading it cannot throw for a decoded bitmap.
    if (GetParam().kind)
        EXPECT_TRUE(Refused(result, *GetParam().kind, GetParam().reason));
    else
        EXPECT_TRUE(std::holds_alternative<Bitmap>(result)) << std::get<BmpError>(result).reason;
}

// The palette starts at 14 + 12 = 26 and has 3 bytes a colour, so it ends at 26 + 768 = 794.
Bytes Core8() {
    return BuildBmp(Small8(), {.headerSize = 12, .bitCount = 8});
}
// The three masks take 54 to 65, so a cut at 65 loses one byte of the blue mask and a cut at 66
// loses only pixels.
Bytes BitFields40() {
    return Masked16({0xF800, 0x07E0, 0x001F});
}
Bytes V5() {
    return BuildBmp(Small8(), {.headerSize = 124, .bitCount = 8});
}

// The lengths lie on either side of each boundary. A file or colour table cut short is a
// StreamRead error, an info header or masks cut short an InvalidGraphic one. Once everything
// before the pixels is complete, missing pixels are no error. An empty file decodes too.
INSTANTIATE_TEST_SUITE_P(
    Truncation, BmpCutTest,
    testing::Values(
        CutCase{"Empty", Info8, 0, std::nullopt},
        CutCase{"OneByte", Info8, 1, Kind::StreamRead, "file header cut short"},
        CutCase{"InFileHeader", Info8, 13, Kind::StreamRead, "file header cut short"},
        CutCase{"AfterFileHeader", Info8, 14, Kind::InvalidGraphic, "info header cut short"},
        CutCase{"InHeaderSize", Info8, 17, Kind::InvalidGraphic, "info header cut short"},
        CutCase{"InInfoHeader", Info8, 53, Kind::InvalidGraphic, "info header cut short"},
        CutCase{"AfterInfoHeader", Info8, 54, Kind::StreamRead, "colour table cut short"},
        CutCase{"InPalette", Info8, 54 + 1023, Kind::StreamRead, "colour table cut short"},
        CutCase{"AfterPalette", Info8, 54 + 1024, std::nullopt},
        CutCase{"InPixels", Info8, 54 + 1024 + 5, std::nullopt},
        CutCase{"InCoreHeader", Core8, 25, Kind::InvalidGraphic, "info header cut short"},
        CutCase{"InCorePalette", Core8, 26 + 767, Kind::StreamRead, "colour table cut short"},
        CutCase{"AfterCorePalette", Core8, 26 + 768, std::nullopt},
        CutCase{"InMasks", BitFields40, 54 + 11, Kind::InvalidGraphic, "bit-field masks cut short"},
        CutCase{"AfterMasks", BitFields40, 54 + 12, std::nullopt},
        CutCase{"InV5Header", V5, 14 + 123, Kind::InvalidGraphic, "info header cut short"}),
    CaseName());

// ---- Pixel data shorter than announced ----

TEST(BmpShortData, KeepsWhatIsThereAndLeavesTheRestBlack) {
    BmpPicture p = Direct(5, 4, false);  // rows of 15 bytes, padded to 16
    for (bool topDown : {false, true}) {
        Bytes b = BuildBmp(p, {.bitCount = 24, .topDown = topDown});
        // Seven bytes of the second row hold two pixels of 3 bytes and a single byte of a third,
        // which must not show as a partly coloured pixel.
        b.resize(54 + 16 + 7);  // the first row and two whole pixels of the second
        Bitmap expected(5, 4, kBlack);
        // Bottom-up files store the lowest row first, so the surviving data belongs to rows 3 and
        // 2; top-down it belongs to rows 0 and 1.
        int first = topDown ? 0 : 3, second = topDown ? 1 : 2;
        for (int x = 0; x < 5; ++x) expected.Set(x, first, p.pixels[first * 5 + x]);
        for (int x = 0; x < 2; ++x) expected.Set(x, second, p.pixels[second * 5 + x]);
        EXPECT_TRUE(SamePixels(DecodeBytes(b), expected)) << "top-down " << topDown;
    }
}

// A picture decoded into the storage of one no longer wanted shows nothing of what that held:
// not where the data stops short, nor in a run-length picture's skipped pixels. Storage that
// held one colour gives the same picture as storage that held another, or none that fits.
TEST(BmpStorage, NothingOfTheOldPictureShows) {
    struct Case {
        const char* name;
        BmpPicture picture;
        BmpLayout layout;
        std::size_t cut;  // bytes kept; 0: all
    };
    // 20 colours of 4 bytes put the run-length data at 54 + 80, which is where the cut in
    // CutShortRle8 starts counting.
    const BmpLayout rle{.bitCount = 8, .compression = BmpCompression::Rle8, .colorsUsed = 20};
    // CutShortRle8 keeps 9 bytes of run-length data. Rle8Deltas paints very little: three pixels
    // at the left of the bottom row, one at the end of the row above, where a run of 2 is cut at
    // the edge, and one in the next row at x = 3. The other 19 of its 24 pixels are skipped and
    // must not show the old contents.
    const Case cases[] = {
        {"Whole24", Direct(5, 4, false), {.bitCount = 24}, 0},
        {"CutShort24", Direct(5, 4, false), {.bitCount = 24}, 54 + 16 + 7},
        {"Rle8", Indexed(13, 5, 20, 20), rle, 0},
        {"CutShortRle8", Indexed(13, 5, 20, 20), rle, 54 + 80 + 9},
        {"Rle8Deltas",
         BmpPicture{6, 4, {}, TestPalette(16)},
         {.bitCount = 8,
          .compression = BmpCompression::Rle8,
          .colorsUsed = 16,
          .pixelData = Bytes{3, 1, 0, 2, 2, 1, 2, 5, 0, 0, 0, 2, 3, 0, 1, 6, 0, 1}},
         0},
    };
    for (const Case& c : cases) {
        Bytes b = BuildBmp(c.picture, c.layout);
        if (c.cut) b.resize(c.cut);
        // Decodes the same bytes into storage filled with the colour `held`. The two fill colours
        // differ, so a leftover pixel would differ between the results.
        auto into = [&](int width, Pixel held) {
            return DecodeBytes(b, kMaxBmpPixels, Bitmap(width, c.picture.height, held));
        };
        const BmpResult first = into(c.picture.width, MakePixel(1, 2, 3));
        ASSERT_TRUE(std::holds_alternative<Bitmap>(first)) << c.name;
        const Bitmap& expected = std::get<Bitmap>(first);
        EXPECT_TRUE(SamePixels(into(c.picture.width, MakePixel(4, 5, 6)), expected)) << c.name;
        // One column wider, so the storage does not match the picture and the reader has to cope
        // with another size.
        EXPECT_TRUE(SamePixels(into(c.picture.width + 1, MakePixel(4, 5, 6)), expected)) << c.name;
    }
}

TEST(BmpPixelOffset, BeyondTheFileGivesABlackPicture) {
    for (BmpCompression compression : {BmpCompression::Rgb, BmpCompression::Rle8}) {
        Bytes b = BuildBmp(Small8(), {.bitCount = 8, .compression = compression});
        // Moves the announced start past the last byte. The headers and palette stay intact, so
        // the picture keeps its size of 4 × 3 and just receives no pixels.
        PutLe32(b, BmpField::PixelOffset, static_cast<std::uint32_t>(b.size() + 100));
        EXPECT_TRUE(SamePixels(DecodeBytes(b), Bitmap(4, 3, kBlack)));
    }
}

// Or right after the masks, which a plain info header keeps where a colour table would be.
TEST(BmpPixelOffset, ZeroMeansRightAfterTheColourTable) {
    // The pixels follow a 1024-byte table in the first case, the bare header in the second and 12
    // bytes of masks in the third, so a zero offset must resolve to 1078, 54 and 66.
    const std::pair<BmpPicture, BmpLayout> cases[] = {
        {Small8(), {.bitCount = 8}},
        {Direct(4, 3, false), {.bitCount = 24}},
        {Direct(4, 3, true),
         {.bitCount = 16, .compression = BmpCompression::BitFields, .masks = k565}},
    };
    for (const auto& [p, layout] : cases) {
        Bytes b = BuildBmp(p, layout);
        PutLe32(b, BmpField::PixelOffset, 0);
        EXPECT_TRUE(SamePixels(DecodeBytes(b), Expected(p, layout.bitCount))) << layout.bitCount;
    }
}

// ---- Run-length escapes and runs that overstep the picture ----

struct RleCase {
    const char* name;
    bool four;
    // The raw run-length stream, handed to the reader unchanged; it may end in the middle of a
    // pair or an escape.
    Bytes data;
    // Four strings of six characters, as the test indexes them without a check. In Rle8AllEscapes
    // the first run and literal give 111234 at the bottom; end of line and a delta of 2, 1 move to
    // the third row from the bottom at x = 2, where 55 is painted; the next end of line leads to
    // the top row. The pair after the end of picture must have no effect.
    std::vector<std::string> rows;  // top row first: palette index in hex, '.' untouched
};

class BmpRleTest : public testing::TestWithParam<RleCase> {};

TEST_P(BmpRleTest, Decodes) {
    const RleCase& c = GetParam();
    // The pixel list is empty because the stream in the layout takes its place. Sixteen colours
    // let one hex digit name each index.
    BmpPicture p{6, 4, {}, TestPalette(16)};
    BmpLayout layout{.bitCount = static_cast<std::uint16_t>(c.four ? 4 : 8),
                     .compression = c.four ? BmpCompression::Rle4 : BmpCompression::Rle8,
                     .colorsUsed = 16,
                     .pixelData = c.data};
    // Starting from black makes '.' mean a pixel that no run or literal reached. The palette has
    // no black, so a painted pixel cannot be mistaken for a skipped one.
    Bitmap expected(6, 4, kBlack);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            if (char ch = c.rows[y][x]; ch != '.')
                expected.Set(x, y, p.palette[std::stoi(std::string(1, ch), nullptr, 16)]);
    EXPECT_TRUE(SamePixels(DecodeBytes(BuildBmp(p, layout)), expected));
}

// Escapes: {0,0} end of line, {0,1} end of picture, {0,2,dx,dy} delta, {0,n,...} literal.
INSTANTIATE_TEST_SUITE_P(
    Escapes, BmpRleTest,
    testing::Values(
        RleCase{
            "Rle8AllEscapes",
            false,
            {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 1, 2, 5, 0, 0, 0, 4, 6, 7, 8, 9, 0, 1, 2, 10},
            {"6789..", "..55..", "......", "111234"}},
        RleCase{"Rle4AllEscapes",
                true,
                {5,    0x12, 0, 0, 0, 3,    0x34, 0x50, 0, 2, 1, 1, 2,
                 0xBB, 0,    0, 0, 5, 0x67, 0x89, 0xA0, 0, 0, 1, 4, 0xCC},
                {"6789a.", "....bb", "345...", "12121."}},
        RleCase{"Rle8RunPastRowEndIsCut",
                false,
                {8, 1, 2, 2, 0, 0, 1, 3},
                {"......", "......", "3.....", "111111"}},
        RleCase{"Rle4RunPastRowEndIsCut",
                true,
                {9, 0x12, 0, 0, 1, 0x30},
                {"......", "......", "3.....", "121212"}},
        RleCase{"Rle8LiteralPastRowEndIsCut",
                false,
                {4, 1, 0, 4, 5, 6, 7, 8, 1, 9, 0, 0, 1, 2},
                {"......", "......", "2.....", "111156"}},
        RleCase{"Rle4LiteralPastRowEndIsCut",
                true,
                {4, 0x11, 0, 3, 0x56, 0x70, 1, 0x90, 0, 0, 1, 0x20},
                {"......", "......", "2.....", "111156"}},
        RleCase{"DeltaToRowEndIsAllowed",
                false,
                {2, 1, 0, 2, 4, 0, 1, 3, 0, 0, 1, 4},
                {"......", "......", "4.....", "11...."}},
        RleCase{"DeltaPastRightEdgeStops",
                false,
                {2, 1, 0, 2, 5, 0, 0, 0, 1, 2},
                {"......", "......", "......", "11...."}},
        RleCase{"DeltaPastTopStops",
                false,
                {1, 1, 0, 2, 0, 3, 1, 5, 0, 2, 0, 1, 1, 6},
                {".5....", "......", "......", "1....."}},
        RleCase{"LinesPastTopAreIgnored",
                false,
                {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2},
                {"......", "......", "......", "1....."}},
        RleCase{
            "EndsInLiteral", false, {2, 1, 0, 5, 2, 3}, {"......", "......", "......", "1123.."}},
        RleCase{"Rle4EndsInLiteral",
                true,
                {2, 0x11, 0, 5, 0x23},
                {"......", "......", "......", "1123.."}},
        RleCase{"EndsAfterCount", false, {2, 1, 3}, {"......", "......", "......", "11...."}},
        RleCase{"EndsInDelta", false, {2, 1, 0, 2, 1}, {"......", "......", "......", "11...."}},
        RleCase{"IndexBeyondPaletteIsBlack",
                false,
                {2, 1, 2, 200, 2, 1},
                {"......", "......", "......", "11..11"}}),
    CaseName());

// ---- The largest pictures the reader admits ----

// A header announcing `width` × `height` at 8 bits, with no pixel data after its palette.
Bytes Announcing(std::int32_t width, std::int32_t height) {
    // Patches width and height only; the 40-byte header, the depth and the palette remain those of
    // Small8.
    return Patched(Patched(Info8(), BmpField::Width, static_cast<std::uint32_t>(width)),
                   BmpField::Height, static_cast<std::uint32_t>(height));
}

struct LimitCase {
    const char* name;
    std::int32_t width, height;
    // Passed to the reader as its limit; the reader's own maximum still applies when this one is
    // larger.
    std::uint64_t maxPixels;
    bool fits;
};

class BmpLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(BmpLimitTest, RefusesOnlyWhatPassesTheLimit) {
    const LimitCase& c = GetParam();
    BmpResult result = DecodeBytes(Announcing(c.width, c.height), c.maxPixels);
    // No reason is asked for, only the kind and the ENOMEM code that Refused checks with it.
    if (!c.fits) {
        EXPECT_TRUE(Refused(result, Kind::OutOfMemory));
        return;
    }
    ASSERT_TRUE(std::holds_alternative<Bitmap>(result)) << std::get<BmpError>(result).reason;
    const Bitmap& b = std::get<Bitmap>(result);
    EXPECT_EQ(b.Width(), c.width);
    EXPECT_EQ(b.Height(), c.height);
    // In a bottom-up file the last pixel of the top row is the last one stored. The data ends long
    // before it, so it must have been cleared right to the end of the allocation.
    EXPECT_EQ(b.At(c.width - 1, 0), kBlack);
}

constexpr std::uint64_t kSmallLimit = 1 << 16;
// 256 × 256 is exactly 65536 and passes; 257 × 256 is 65792 and does not. LimitCannotBeRaised asks
// for four times the reader's maximum and still expects 16385 × 16384 to be refused, so the
// parameter can only lower the limit.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BmpLimitTest,
    testing::Values(LimitCase{"SquareAtTheLimit", 256, 256, kSmallLimit, true},
                    LimitCase{"SquareJustOver", 257, 256, kSmallLimit, false},
                    LimitCase{"OneRowAtTheLimit", 1 << 16, 1, kSmallLimit, true},
                    LimitCase{"OneColumnJustOver", 1, (1 << 16) + 1, kSmallLimit, false},
                    LimitCase{"LimitCannotBeRaised", 16385, 16384, kMaxBmpPixels * 4, false},
                    // The real limit: a gigabyte of pixels, allocated and filled in a few seconds.
                    LimitCase{"LargestAllowed", 16384, 16384, kMaxBmpPixels, true}),
    CaseName());

// Runs of the most pixels a pair can hold, filling every row to its end: the most work that
// so little data can ask for.
TEST(BmpRleWorstCase, RunsOverTheWholePictureSetEveryPixel) {
    // Each row takes eight runs of 255 and one of 8, since 8 × 255 + 8 = 2048. With the
    // end-of-line pair that is 20 bytes a row, about 40 KiB for 4 Mi pixels.
    constexpr int kSide = 2048;
    for (bool four : {false, true}) {
        Bytes data;
        for (int y = 0; y < kSide; ++y) {
            // The last count is what remains of the row, so no run crosses the edge. For RLE4 the
            // byte 0x77 holds index 7 in both nibbles, which makes the alternating pair a single
            // colour.
            for (int x = 0; x < kSide; x += 255)
                data.insert(data.end(), {static_cast<std::uint8_t>(std::min(255, kSide - x)),
                                         static_cast<std::uint8_t>(four ? 0x77 : 7)});
            data.insert(data.end(), {0, 0});
        }
        BmpPicture p{kSide, kSide, {}, TestPalette(16)};
        BmpLayout layout{.bitCount = static_cast<std::uint16_t>(four ? 4 : 8),
                         .compression = four ? BmpCompression::Rle4 : BmpCompression::Rle8,
                         .colorsUsed = 16,
                         .pixelData = data};
        EXPECT_TRUE(
            SamePixels(DecodeBytes(BuildBmp(p, layout)), Bitmap(kSide, kSide, p.palette[7])))
            << (four ? "RLE4" : "RLE8");
    }
}

// Pictures large enough to be written their own way, of a width that no vector divides: rows
// start at every offset from a boundary and end inside a vector.
TEST(BmpLargePicture, WrittenItsOwnWayGivesTheSamePixels) {
    // 4099 × 2047 is 8,390,653 pixels, slightly above 8,388,608; shrinking either side takes the
    // picture below that mark. The width is odd, so a vector of 4, 8 or 16 pixels cannot divide
    // it.
    constexpr int kWidth = 4099, kHeight = 2047;  // just over 8 Mi pixels
    struct Case {
        const char* name;
        BmpPicture picture;
        BmpLayout layout;
    };
    for (const Case& c : {Case{"8-bit", Indexed(kWidth, kHeight, 256, 256), {.bitCount = 8}},
                          Case{"24-bit", Direct(kWidth, kHeight, false), {.bitCount = 24}}})
        EXPECT_TRUE(SamePixels(DecodeBytes(BuildBmp(c.picture, c.layout)),
                               Expected(c.picture, c.layout.bitCount)))
            << c.name;
}

// ---- Reading files ----

class BmpFileTest : public testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time apart. For a
    // parameterised test the name contains a slash, so the path has an extra level and
    // create_directories is needed.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("bmpreader-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // GoogleTest also runs this after a failed ASSERT, so files written by an aborted test are
    // removed too.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the full path so that the call can be nested in ReadBmpFile. BmpPieceTest uses one
    // name for cuts of different lengths, so a write has to replace the old content completely.
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::string path = (dir_ / name).string();
        WriteBytes(path, bytes);
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(BmpFileTest, ReadsARegularFile) {
    Bytes b = BuildBmp(Small8(), {.bitCount = 8});
    EXPECT_TRUE(SamePixels(ReadBmpFile(Write("a.bmp", b)), Expected(Small8(), 8)));
    // A file of no bytes is not an error but an empty bitmap, in line with the Empty case of the
    // cut tests.
    BmpResult empty = ReadBmpFile(Write("empty.bmp", {}));
    ASSERT_TRUE(std::holds_alternative<Bitmap>(empty));
    EXPECT_TRUE(std::get<Bitmap>(empty).IsEmpty());
}

TEST_F(BmpFileTest, RefusesWhatCannotBeOpened) {
    EXPECT_TRUE(Refused(ReadBmpFile((dir_ / "missing.bmp").string()), Kind::CannotOpen));
    // The operating system's own error code must be passed on, not only the kind.
    EXPECT_EQ(std::get<BmpError>(ReadBmpFile((dir_ / "missing.bmp").string())).systemCode, ENOENT);
    EXPECT_TRUE(Refused(ReadBmpFile(dir_.string()), Kind::CannotOpen));
    // The null device opens without trouble and reads as no bytes, so without a refusal it would
    // look like an empty file and give an empty bitmap.
    EXPECT_TRUE(Refused(ReadBmpFile("/dev/null"), Kind::CannotOpen));
}

TEST_F(BmpFileTest, RefusesAFifoWithoutBlocking) {
    std::string path = (dir_ / "import.bmp").string();
    // Opening a FIFO for reading normally waits until some process opens it for writing, and here
    // none does.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Reads on another thread so that the test can time it. The captured path must stay alive
    // until the future is finished, which get() below ensures.
    auto reading = std::async(std::launch::async, [&] { return ReadBmpFile(path); });
    // The future of std::async waits for its thread when destroyed, so a blocked reader would hang
    // the whole run. Opening the other end for writing lets it go on.
    if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "blocked on the FIFO";
        ::close(::open(path.c_str(), O_WRONLY));  // release the reader so that the test can end
    }
    EXPECT_TRUE(Refused(reading.get(), Kind::CannotOpen));
}

// What follows the announced pixel data is never read: gigabytes of it cost nothing.
TEST_F(BmpFileTest, ReadsNoMoreThanTheHeadersAnnounce) {
    std::string path = Write("padded.bmp", Info8());
    // 5 GiB, more than a 32-bit size can count. The shift is done in uintmax_t because 5 << 30
    // does not fit an int.
    std::filesystem::resize_file(path, std::uintmax_t{5} << 30);  // sparse: nothing is written
    EXPECT_TRUE(SamePixels(ReadBmpFile(path), Expected(Small8(), 8)));
}

struct PieceCase {
    const char* name;
    // A function, so that these large pictures are built when their test runs and not when the
    // table is registered.
    std::function<BmpPicture()> picture;
    BmpLayout layout;
};

// BmpFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BmpPieceTest : public BmpFileTest, public testing::WithParamInterface<PieceCase> {};

// The file is read in pieces of 64 KiB; rows and runs that cross from one to the next must
// come out whole, and a file that ends anywhere must read as the same bytes decode in memory.
TEST_P(BmpPieceTest, RowsAndRunsCrossPieces) {
    const BmpPicture picture = GetParam().picture();
    const Bytes whole = BuildBmp(picture, GetParam().layout);
    // More than three pieces of 65536 bytes, so there are several crossings. It also guarantees
    // that the fixed cut lengths below lie inside the file.
    ASSERT_GT(whole.size(), std::size_t{3} << 16);
    EXPECT_TRUE(SamePixels(ReadBmpFile(Write("whole.bmp", whole)),
                           Expected(picture, GetParam().layout.bitCount)));
    // One byte short, exactly one piece, five bytes into the third piece, and a small file that
    // ends within its first piece. Each length lies beyond the headers and the largest palette,
    // which end at 1078, so each cut must still decode.
    for (std::size_t length :
         {whole.size() - 1, std::size_t{1} << 16, (std::size_t{1} << 17) + 5, std::size_t{1500}}) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        // The in-memory decode is the reference here, since what a cut leaves visible depends on
        // where it falls in the layout.
        BmpResult memory = DecodeBytes(cut);
        ASSERT_TRUE(std::holds_alternative<Bitmap>(memory)) << length;
        EXPECT_TRUE(SamePixels(ReadBmpFile(Write("cut.bmp", cut)), std::get<Bitmap>(memory)))
            << length;
    }
}

// At 24 bits 30001 pixels take 90003 bytes and at 1 bit 600001 pixels take 75001, both over 65536,
// so a single row spans pieces. The run-length picture has 350 equal indices and 350 changing ones
// a row, so piece borders can fall among runs as well as literals.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BmpPieceTest,
    testing::Values(PieceCase{"RowsLongerThanAPiece", [] { return Direct(30001, 3, false); }, {}},
                    PieceCase{"OneBitRowsLongerThanAPiece",
                              [] { return Indexed(600001, 3, 2, 2); },
                              {.bitCount = 1}},
                    PieceCase{"RunsAcrossPieces",
                              [] { return Indexed(700, 600, 256, 256); },
                              {.bitCount = 8, .compression = BmpCompression::Rle8}}),
    CaseName());

// ---- The sample sprites ----

TEST(SampleSprites, DecodeWithTheirBackgroundInTheCorner) {
    struct Sprite {
        const char* file;
        int width, height, bits;
        Pixel background;
    };
    // The directory comes from a macro that the build has to define as a string; without it the
    // test does not compile.
    auto assets = std::filesystem::path(SPRITESKETCH_ASSETS_DIR);
    // Size, depth and background describe the sample files themselves, so replacing one of those
    // images means updating its entry here.
    for (const Sprite& s : {Sprite{"import.bmp", 32, 32, 24, MakePixel(0x30, 0x60, 0x90)},
                            Sprite{"import2.bmp", 40, 24, 8, MakePixel(0x2E, 0x8B, 0x57)}}) {
        BmpResult result = ReadBmpFile((assets / s.file).string());
        ASSERT_TRUE(std::holds_alternative<Bitmap>(result)) << s.file;
        const Bitmap& b = std::get<Bitmap>(result);
        EXPECT_EQ(b.Width(), s.width) << s.file;
        EXPECT_EQ(b.Height(), s.height) << s.file;
        EXPECT_EQ(b.SourceBitsPerPixel(), s.bits) << s.file;
        // The colour that SeeThroughColor picks must be the sprite's background; the next check
        // reads the top right corner directly, which does not depend on that choice.
        EXPECT_EQ(SeeThroughColor(b), s.background) << s.file;
        EXPECT_EQ(b.At(s.width - 1, 0), s.background) << s.file;  // it fills the background
    }
}

}  // namespace
