// BMP files written by other programs' encoders, decoded by our reader and by decoders that are
// not ours. Nothing here shares the reader's code or its table of header fields: the file's
// kind is read at the offsets of the Win32 structures written out as numbers, and what the
// pixels must be comes from stb_image, Qt's reader and the picture the encoder was given.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image.h>
#include <QImage>

#include "CaseName.h"
#include "DecodeBytes.h"
#include "core/BmpReader.h"

using namespace core;

namespace {

using Bytes = std::vector<std::uint8_t>;

// 17 pixels wide, so that rows of every depth need padding; 13 rows, so that 200 colours fit.
constexpr int kWidth = 17;
constexpr int kHeight = 13;

// The colours a picture of `colors` colours is painted with; 0: a different colour at every
// pixel. Runs on the left for RLE to encode as repeats, changing colours on the right.
std::uint32_t SourceColor(int colors, int x, int y) {
    if (colors == 0)
        return (static_cast<std::uint32_t>(37 * x + 11 * y) & 0xFF) << 16 |
               (static_cast<std::uint32_t>(53 * y + 5 * x) & 0xFF) << 8 |
               (static_cast<std::uint32_t>(97 * x * y + 3) & 0xFF);
    if (colors == 2) return (x + y) % 3 ? 0xFFFFFF : 0x000000;
    int i = x < kWidth / 2 ? y % colors : (x * 5 + y * 3 + x * y) % colors;
    return static_cast<std::uint32_t>(i) << 16 | static_cast<std::uint32_t>(255 - i) << 8 |
           static_cast<std::uint32_t>((i * 7) & 0xFF);
}

Bytes Ppm(int colors) {
    std::string head = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    Bytes out(head.begin(), head.end());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t c = SourceColor(colors, x, y);
            out.insert(out.end(),
                       {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                        static_cast<std::uint8_t>(c)});
        }
    return out;
}

std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// What the headers say the file is, read at BITMAPFILEHEADER (14 bytes) and then
// BITMAPCOREHEADER's bcBitCount at 10, or BITMAPINFOHEADER's biHeight at 8, biBitCount at 14
// and biCompression at 16.
struct Kind {
    std::uint32_t headerSize;
    std::uint32_t bitCount;
    std::uint32_t compression;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    bool operator==(const Kind&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Kind& k) {
    return os << "header " << k.headerSize << ", " << k.bitCount << " bits, compression "
              << k.compression;
}

Kind KindOf(const Bytes& file) {
    std::uint32_t headerSize = Le(file, 14, 4);
    if (headerSize == 12) return {12, Le(file, 14 + 10, 2), 0};
    return {headerSize, Le(file, 14 + 14, 2), Le(file, 14 + 16, 4)};
}

enum Peers { kStb = 1, kQt = 2 };

struct EncoderCase {
    const char* name;
    const char* encoder;  // "convert", "ppmtobmp" or "pillow"
    std::string arguments;
    int colors;  // of the picture given to the encoder
    Kind kind;
    int peers;      // the decoders that read this kind the way the format means it
    bool lossless;  // the picture must come out as it went in
};

void PrintTo(const EncoderCase& c, std::ostream* os) {
    *os << c.name << " (" << c.encoder << " " << c.arguments << ")";
}

std::string Quoted(const std::filesystem::path& p) {
    std::string quoted("'");
    return quoted.append(p.string()).append("'");
}

// The Debian package that brings each encoder, for the message when the build found none.
const char* PackageOf(const std::string& encoder) {
    if (encoder == "convert") return "imagemagick";
    return encoder == "ppmtobmp" ? "netpbm" : "python3-pil";
}

std::string CommandFor(const EncoderCase& c, const std::filesystem::path& in,
                       const std::filesystem::path& out) {
    std::string encoder = c.encoder;
    if (encoder == "convert")
        return std::string(SPRITESKETCH_CONVERT) + " " + Quoted(in) + " " + c.arguments + ":" +
               Quoted(out);
    if (encoder == "ppmtobmp")
        return std::string(SPRITESKETCH_PPMTOBMP) + " " + c.arguments + " " + Quoted(in) + " > " +
               Quoted(out) + " 2>/dev/null";
    return std::string(SPRITESKETCH_PYTHON) +
           " -c 'import sys; from PIL import Image; "
           "Image.open(sys.argv[1])." +
           c.arguments + ".save(sys.argv[2])' " + Quoted(in) + " " + Quoted(out);
}

Bytes ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Pixels as 0xRRGGBB, top row first.
using Rgb = std::vector<std::uint32_t>;

Rgb ByStb(const Bytes& file) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 3);
    if (!data || w != kWidth || h != kHeight) return {};
    Rgb out;
    for (int i = 0; i < w * h; ++i)
        out.push_back(std::uint32_t{data[3 * i]} << 16 | std::uint32_t{data[3 * i + 1]} << 8 |
                      data[3 * i + 2]);
    stbi_image_free(data);
    return out;
}

Rgb ByQt(const Bytes& file) {
    QImage image;
    if (!image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP")) return {};
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.width() != kWidth || image.height() != kHeight) return {};
    Rgb out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out.push_back(image.pixel(x, y) & 0xFFFFFF);
    return out;
}

Rgb ByUs(const Bytes& file) {
    BmpResult result = DecodeBytes(file);
    auto* bitmap = std::get_if<Bitmap>(&result);
    if (!bitmap || bitmap->Width() != kWidth || bitmap->Height() != kHeight) return {};
    Rgb out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out.push_back(bitmap->At(x, y) & 0xFFFFFF);
    return out;
}

Rgb Source(int colors) {
    Rgb out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out.push_back(SourceColor(colors, x, y));
    return out;
}

testing::AssertionResult Same(const Rgb& ours, const Rgb& theirs, const char* whose) {
    if (theirs.empty()) return testing::AssertionFailure() << whose << " read nothing";
    if (ours.empty()) return testing::AssertionFailure() << "our reader refused the file";
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != theirs[i])
            return testing::AssertionFailure()
                   << "pixel (" << i % kWidth << "," << i / kWidth << ") is " << std::hex << ours[i]
                   << ", " << whose << " says " << theirs[i];
    return testing::AssertionSuccess();
}

class BmpOracleTest : public testing::TestWithParam<EncoderCase> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("bmp-oracle-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The encoder's file for the case's picture; empty when it wrote none.
    Bytes Encoded() {
        const EncoderCase& c = GetParam();
        std::filesystem::path in = dir_ / "in.ppm", out = dir_ / "out.bmp";
        Bytes ppm = Ppm(c.colors);
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char*>(ppm.data()), static_cast<long>(ppm.size()));
        std::string command = CommandFor(c, in, out);
        EXPECT_EQ(command.find("-NOTFOUND"), std::string::npos)
            << c.encoder << " was not found when the tests were built; it comes with the "
            << PackageOf(c.encoder) << " package";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadAll(out);
    }

    std::filesystem::path dir_;
};

TEST_P(BmpOracleTest, DecodesAsOtherReadersDo) {
    const EncoderCase& c = GetParam();
    Bytes file = Encoded();
    ASSERT_GT(file.size(), 54u) << "no file written";
    ASSERT_EQ(KindOf(file), c.kind) << "the encoder wrote another kind than the case is for";
    Rgb ours = ByUs(file);
    if (c.peers & kStb) {
        EXPECT_TRUE(Same(ours, ByStb(file), "stb_image"));
    }
    if (c.peers & kQt) {
        EXPECT_TRUE(Same(ours, ByQt(file), "Qt"));
    }
    if (c.lossless) {
        EXPECT_TRUE(Same(ours, Source(c.colors), "the encoder's input"));
    }
}

std::vector<EncoderCase> Encoders() {
    constexpr int kBoth = kStb | kQt;
    // Qt widens 5- and 6-bit channels by a shift alone, leaving the low bits zero, where the
    // format's other readers (and ours) repeat the channel's bits; stb_image reads no RLE, and
    // takes the colours of core headers at 1 and 4 bits from the wrong bytes.
    return {
        {"ConvertCore24", "convert", "BMP2", 0, {12, 24, 0}, kBoth, true},
        {"ConvertCore4", "convert", "-type Palette BMP2", 16, {12, 4, 0}, kQt, true},
        {"ConvertInfo1", "convert", "-type Palette BMP3", 2, {40, 1, 0}, kBoth, true},
        {"ConvertInfo4", "convert", "-type Palette BMP3", 16, {40, 4, 0}, kBoth, true},
        {"ConvertInfo8",
         "convert",
         "-type Palette -compress None BMP3",
         200,
         {40, 8, 0},
         kBoth,
         true},
        {"ConvertInfo24", "convert", "BMP3", 0, {40, 24, 0}, kBoth, true},
        {"ConvertRle8", "convert", "-type Palette -compress RLE BMP3", 16, {40, 8, 1}, kQt, true},
        {"ConvertV5Rle8",
         "convert",
         "-type Palette -compress RLE BMP",
         200,
         {124, 8, 1},
         kQt,
         true},
        {"ConvertV5Info4", "convert", "-type Palette BMP", 16, {124, 4, 0}, kBoth, true},
        {"ConvertV5Info24", "convert", "BMP", 0, {124, 24, 0}, kBoth, true},
        {"ConvertV5Masks32", "convert", "-alpha on BMP", 0, {124, 32, 3}, kBoth, true},
        {"ConvertV5Masks565",
         "convert",
         "-define bmp:subtype=RGB565 BMP",
         0,
         {124, 16, 3},
         kStb,
         false},
        {"ConvertV5Masks555",
         "convert",
         "-define bmp:subtype=RGB555 BMP",
         0,
         {124, 16, 3},
         kStb,
         false},
        {"PpmtobmpCore1", "ppmtobmp", "-os2 -bpp 1", 2, {12, 1, 0}, kQt, true},
        {"PpmtobmpCore8", "ppmtobmp", "-os2 -bpp 8", 200, {12, 8, 0}, kBoth, true},
        {"PpmtobmpCore24", "ppmtobmp", "-os2 -bpp 24", 0, {12, 24, 0}, kBoth, true},
        {"PpmtobmpInfo1", "ppmtobmp", "-windows -bpp 1", 2, {40, 1, 0}, kBoth, true},
        {"PpmtobmpInfo4", "ppmtobmp", "-windows -bpp 4", 16, {40, 4, 0}, kBoth, true},
        {"PpmtobmpInfo8", "ppmtobmp", "-windows -bpp 8", 200, {40, 8, 0}, kBoth, true},
        {"PpmtobmpInfo24", "ppmtobmp", "-windows -bpp 24", 0, {40, 24, 0}, kBoth, true},
        {"PillowInfo1", "pillow", "convert(\"1\")", 2, {40, 1, 0}, kBoth, true},
        {"PillowGrey8", "pillow", "convert(\"L\")", 0, {40, 8, 0}, kBoth, false},
        {"PillowPalette8", "pillow", "quantize(200)", 200, {40, 8, 0}, kBoth, false},
        {"PillowInfo24", "pillow", "convert(\"RGB\")", 0, {40, 24, 0}, kBoth, true},
        {"PillowInfo32", "pillow", "convert(\"RGBA\")", 0, {40, 32, 0}, kBoth, true},
    };
}

INSTANTIATE_TEST_SUITE_P(Encoders, BmpOracleTest, testing::ValuesIn(Encoders()), CaseName());

}  // namespace
