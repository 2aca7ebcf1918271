// Writes the starting corpora of the fuzzers: a few valid files of every kind the readers
// take, and the broken ones that sit on the edges of their checks, so that a short run
// starts from deep inside the decoders instead of guessing its way past the headers.
//
// Usage: make_seeds <bmp directory> <design directory> <stored design of the form>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "BmpBuilder.h"

using namespace core;

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A palette picture whose left half repeats one index along a row while the right half changes at
// every pixel, so it holds both runs and literals for RLE. With width 13 and 20 colors, row 1 is
// six 1s, then 19, 2, 5 and so on. Colors must be from 1 to 256: zero would divide by zero, and
// beyond 256 the palette's bytes repeat.
BmpPicture Indexed(int width, int height, int colors) {
    BmpPicture p{width, height, {}, {}};
    for (int i = 0; i < colors; ++i)
        p.palette.push_back(
            MakePixel(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i), 0x40));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(static_cast<std::uint32_t>(x < width / 2 ? y : x * 3 + y) %
                               static_cast<std::uint32_t>(colors));
    return p;
}

// A picture without a palette. The last channel alternates between 255 and 0, so neighbours in a
// row always differ; the first wraps past 255, so column 8 gets 320 - 256 = 64.
BmpPicture Direct(int width, int height) {
    BmpPicture p{width, height, {}, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(MakePixel(static_cast<std::uint8_t>(x * 40),
                                         static_cast<std::uint8_t>(y * 50), x & 1 ? 255 : 0));
    return p;
}

// Keeps the first bytes only; a length beyond the end returns the whole file, never padding.
Bytes Cut(Bytes b, std::size_t length) {
    b.resize(std::min(length, b.size()));
    return b;
}

// Puts a handwritten RLE stream behind a well-formed header with 16 colors, so that the stream
// alone is what a seed breaks. A test of the row's end must count against the default width of 6,
// one of the top against the height of 4.
Bytes Rle8(const Bytes& data, int width = 6, int height = 4) {
    return BuildBmp(
        Indexed(width, height, 16),
        {.bitCount = 8, .compression = BmpCompression::Rle8, .colorsUsed = 16, .pixelData = data});
}

// The name becomes the file's name, so it must be unique or a later seed overwrites an earlier
// one.
struct Seed {
    const char* name;
    Bytes bytes;
};

std::vector<Seed> BmpSeeds() {
    using C = BmpCompression;
    // Five, six and five bits that touch without overlapping. The masks-overlap seed widens the
    // middle one to 0x0FE0, which shares bit 0x0800 with the first.
    constexpr std::array<std::uint32_t, 3> k565{0xF800, 0x07E0, 0x001F};
    // The base of most broken seeds. Its headers take 14 + 40 = 54 bytes, so 13 cuts the first one
    // byte short, 40 ends inside the second and 54 + 500 inside the 1024-byte palette. Rows of 7
    // pixels are padded to 8 bytes, so dropping 9 loses the last row and one byte of the row
    // before.
    const Bytes info8 = BuildBmp(Indexed(7, 5, 256), {.bitCount = 8});
    // The three masks fill bytes 54 to 65, so the cut at 60 ends halfway through the second.
    const Bytes masked =
        BuildBmp(Direct(7, 5), {.bitCount = 16, .compression = C::BitFields, .masks = k565});
    // Patched sizes aim at the arithmetic: 0xFFFFFFF9 is -7 as a signed width, and 0x80000000 is
    // the height whose negation does not fit in 32 bits. In the RLE streams a pair is a count and
    // an index, and a leading 0 is an escape. In rle-delta-past-top, 0 2 0 3 climbs from row 0 to
    // row 3, the last of four, and 0 2 0 1 then leaves the picture.
    return {
        {"core1", BuildBmp(Indexed(9, 5, 2), {.headerSize = 12, .bitCount = 1})},
        {"core8", BuildBmp(Indexed(9, 5, 200), {.headerSize = 12, .bitCount = 8})},
        {"core24", BuildBmp(Direct(9, 5), {.headerSize = 12, .bitCount = 24})},
        {"info1", BuildBmp(Indexed(9, 5, 2), {.bitCount = 1})},
        {"info4", BuildBmp(Indexed(9, 5, 16), {.bitCount = 4})},
        {"info8", info8},
        {"info8-short-palette", BuildBmp(Indexed(9, 5, 20), {.bitCount = 8, .colorsUsed = 20})},
        {"info16", BuildBmp(Direct(9, 5), {.bitCount = 16})},
        {"info16-565", masked},
        {"info24", BuildBmp(Direct(9, 5), {.bitCount = 24, .gap = 3})},
        {"info32", BuildBmp(Direct(9, 5), {.bitCount = 32})},
        {"v3-32-masks", BuildBmp(Direct(9, 5), {.headerSize = 56,
                                                .bitCount = 32,
                                                .compression = C::BitFields,
                                                .masks = {0x3FF00000, 0x000FFC00, 0x000003FF}})},
        {"v4-444", BuildBmp(Direct(9, 5), {.headerSize = 108,
                                           .bitCount = 16,
                                           .compression = C::BitFields,
                                           .masks = {0x0F00, 0x00F0, 0x000F}})},
        {"v5-8", BuildBmp(Indexed(9, 5, 256), {.headerSize = 124, .bitCount = 8})},
        {"top-down24", BuildBmp(Direct(9, 5), {.bitCount = 24, .topDown = true})},
        {"rle8", BuildBmp(Indexed(13, 5, 20), {.bitCount = 8, .compression = C::Rle8})},
        {"rle4", BuildBmp(Indexed(13, 5, 16), {.bitCount = 4, .compression = C::Rle4})},
        // Broken at the edges of the checks.
        {"cut-file-header", Cut(info8, 13)},
        {"cut-info-header", Cut(info8, 40)},
        {"cut-palette", Cut(info8, 54 + 500)},
        {"cut-pixels", Cut(info8, info8.size() - 9)},
        {"cut-masks", Cut(masked, 60)},
        {"planes0", Patched(info8, BmpField::Planes, 0, 2)},
        {"bits7", Patched(info8, BmpField::BitCount, 7, 2)},
        {"compression9", Patched(info8, BmpField::Compression, 9)},
        {"width-negative", Patched(info8, BmpField::Width, 0xFFFFFFF9u)},
        {"height-minimum", Patched(info8, BmpField::Height, 0x80000000u)},
        {"colors-maximum", Patched(info8, BmpField::ColorsUsed, 0xFFFFFFFFu)},
        {"offset-beyond", Patched(info8, BmpField::PixelOffset, 0x10000)},
        {"offset-zero", Patched(info8, BmpField::PixelOffset, 0)},
        {"huge", Patched(Patched(info8, BmpField::Width, 16385), BmpField::Height, 16384)},
        {"large-short-data", Patched(Patched(info8, BmpField::Width, 1500), BmpField::Height, 900)},
        {"masks-overlap", BuildBmp(Direct(7, 5), {.bitCount = 16,
                                                  .compression = C::BitFields,
                                                  .masks = {0xF800, 0x0FE0, 0x001F}})},
        {"rle-run-past-row-end", Rle8({8, 1, 2, 2, 0, 0, 1, 3})},
        {"rle-literal-past-row-end", Rle8({4, 1, 0, 4, 5, 6, 7, 8, 1, 9})},
        {"rle-delta-past-top", Rle8({1, 1, 0, 2, 0, 3, 1, 5, 0, 2, 0, 1})},
        {"rle-delta-past-edge", Rle8({2, 1, 0, 2, 5, 0, 0, 0})},
        {"rle-ends-in-literal", Rle8({2, 1, 0, 5, 2, 3})},
        {"rle-ends-in-delta", Rle8({2, 1, 0, 2, 1})},
        {"rle-index-beyond-palette", Rle8({2, 1, 2, 200, 0, 3, 17, 99, 250, 0})},
        {"rle-large-lines", Rle8({255, 3, 255, 4, 0, 0, 255, 5, 0, 1}, 2000, 2000)},
    };
}

// Variants of the program's own design, each reaching a different part of the grammar.
std::vector<std::pair<std::string, std::string>> DesignSeeds(const std::string& form) {
    // Thirty-one objects, each inside the one before, then an end for each. The innermost is at
    // depth 30 counted from 0, within the 32 levels that DesignFuzzer accepts, whereas the 40 open
    // lists of deep-lists go beyond them.
    std::string deep;
    for (int i = 0; i < 31; ++i) deep += "object A" + std::to_string(i) + ": TB\n";
    for (int i = 0; i < 31; ++i) deep += "end\n";
    // The values seed packs in the extremes of 32-bit integers, a doubled quote, character codes,
    // a string continued with +, an empty set and nested lists.
    return {
        {"form", form},
        {"form-cut", form.substr(0, form.size() / 2)},
        {"values", R"(object F: TF
  Left = -2147483648
  Top = 2147483647
  Caption = 'It''s'#32'a'#65
    + ' form'#10
  Font.Style = []
  Anchors = [akLeft, akTop]
  Pair = (1 (2 ('three' [x])) -4)
  Strings = (
    'a'
    'b')
  Color = clBtnFace
  object Child: TImage
    Tag = 0
  end
end
)"},
        {"deep-objects", deep},
        {"deep-lists", "object A: TB\n  X = " + std::string(40, '(') + "\nend\n"},
        {"open-string", "object A: TB\n  X = 'abc\nend\n"},
        {"after-end", "object A: TB\nend\nobject\n"},
    };
}

// Replaces an existing file. If the path cannot be opened the stream is already in a failed state,
// so the write does nothing and the result is false.
bool Write(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

// Returns 2 for a wrong call, and 1 if the design yields no text or a seed is not written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_seeds <bmp directory> <design directory> <stored design>\n";
        return 2;
    }
    fs::path bmpDir = argv[1], designDir = argv[2];
    std::ifstream in(argv[3], std::ios::binary);
    std::string form((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as no characters, so it is caught here together with an
    // empty one, before any directory is made.
    if (form.empty()) {
        std::cerr << "make_seeds: cannot read " << argv[3] << "\n";
        return 1;
    }
    fs::create_directories(bmpDir);
    fs::create_directories(designDir);
    // The &= below does not short-circuit, so one failed write still lets the remaining seeds be
    // written.
    bool ok = true;
    for (const Seed& seed : BmpSeeds())
        ok &= Write(bmpDir / (std::string(seed.name) + ".bmp"),
                    reinterpret_cast<const char*>(seed.bytes.data()), seed.bytes.size());
    for (const auto& [name, text] : DesignSeeds(form))
        ok &= Write(designDir / (name + ".dfm"), text.data(), text.size());
    return ok ? 0 : 1;
}
