#include "core/BmpReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "core/Bgr24.h"
#include "core/BmpFormat.h"
#include "core/ByteSource.h"
#include "core/Cpu.h"
#include "core/Indexed8.h"
#include "core/PixelMemory.h"
#include "core/Try.h"

namespace core {

// Every field of a BMP file is read as untrusted: each offset and length is checked against
// the bytes actually present before it is used, and sizes are computed in 64 bits. Only the
// headers, the colour table and the pixel data they announce are read, in pieces of at most
// kSourcePiece bytes, so that whatever follows in the file costs nothing.

namespace {

using namespace Bmp;

// Enough for the file header, the largest info header and the masks after a plain one.
constexpr std::size_t kMaxHeadersSize = FileHeader::kSize + 124 + 12;

// Pictures of this many pixels and more are written as pictures far larger than the cache,
// as their last rows would push their first ones out of it anyway: 32 MiB of pixels, more
// than the last level of cache holds on the machines this runs on.
constexpr std::uint64_t kBypassPixels = std::uint64_t{8} << 20;

// Pixels the data does not reach keep this colour; black is what an unpainted screen shows.
constexpr Pixel kUnreached = MakePixel(0, 0, 0);

BmpError Fail(BmpError::Kind kind, std::string reason, int code = 0) {
    return BmpError{kind, code, std::move(reason)};
}
BmpError Invalid(std::string reason) {
    return Fail(BmpError::Kind::InvalidGraphic, std::move(reason));
}
BmpError TooLarge(std::string reason) {
    return Fail(BmpError::Kind::OutOfMemory, std::move(reason), ENOMEM);
}

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive; `topDown` keeps the sign
    bool topDown = false;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
    std::uint64_t tableOffset = 0;         // where the colour table begins
    std::uint32_t entrySize = 4;           // bytes per colour table entry
};

using HeaderResult = std::variant<Header, BmpError>;

bool KnownInfoSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// `headers` holds the start of the file, as much of it as there is up to kMaxHeadersSize.
HeaderResult ReadCoreHeader(std::span<const std::uint8_t> headers) {
    const std::uint8_t* core = headers.data() + FileHeader::kSize;
    Header h;
    h.width = Get(core, CoreHeader::Width);
    h.height = Get(core, CoreHeader::Height);
    h.planes = static_cast<std::uint16_t>(Get(core, CoreHeader::Planes));
    h.bitCount = static_cast<std::uint16_t>(Get(core, CoreHeader::BitCount));
    h.tableOffset = FileHeader::kSize + CoreHeader::kSize;
    h.entrySize = 3;
    return h;
}

HeaderResult ReadInfoHeader(std::span<const std::uint8_t> headers, std::uint32_t size) {
    const std::uint8_t* info = headers.data() + FileHeader::kSize;
    Header h;
    h.width = static_cast<std::int32_t>(Get(info, InfoHeader::Width));
    std::int64_t height = static_cast<std::int32_t>(Get(info, InfoHeader::Height));
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.planes = static_cast<std::uint16_t>(Get(info, InfoHeader::Planes));
    h.bitCount = static_cast<std::uint16_t>(Get(info, InfoHeader::BitCount));
    h.compression = Get(info, InfoHeader::Compression);
    h.colorsUsed = Get(info, InfoHeader::ColorsUsed);
    h.tableOffset = FileHeader::kSize + size;
    if (h.compression != kBitFields) return h;
    // A plain info header keeps its masks just after itself, the later headers inside.
    if (size == InfoHeader::kSize) {
        if (headers.size() < h.tableOffset + 12) return Invalid("bit-field masks cut short");
        h.tableOffset += 12;
    }
    h.masks = {Get(info, InfoHeader::RedMask), Get(info, InfoHeader::GreenMask),
               Get(info, InfoHeader::BlueMask)};
    return h;
}

HeaderResult ReadHeader(std::span<const std::uint8_t> headers) {
    if (headers.size() < FileHeader::kSize + 4) return Invalid("info header cut short");
    std::uint32_t size = Get(headers.data() + FileHeader::kSize, InfoHeader::HeaderSize);
    if (size != CoreHeader::kSize && !KnownInfoSize(size))
        return Invalid("unknown info header size");
    if (headers.size() < FileHeader::kSize + size) return Invalid("info header cut short");
    return size == CoreHeader::kSize ? ReadCoreHeader(headers) : ReadInfoHeader(headers, size);
}

std::optional<BmpError> CheckMasks(const std::array<std::uint32_t, 3>& m) {
    if (m[0] == 0 || m[1] == 0 || m[2] == 0) return Invalid("empty bit-field mask");
    if ((m[0] & m[1]) | (m[0] & m[2]) | (m[1] & m[2]))
        return Invalid("overlapping bit-field masks");
    return std::nullopt;
}

std::optional<BmpError> CheckHeader(const Header& h) {
    if (h.planes != 1) return Invalid("plane count is not 1");
    switch (h.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return Invalid("unsupported bit count");
    }
    switch (h.compression) {
        case kRgb:
            break;
        case kRle8:
            if (h.bitCount != 8) return Invalid("RLE8 needs 8 bits per pixel");
            break;
        case kRle4:
            if (h.bitCount != 4) return Invalid("RLE4 needs 4 bits per pixel");
            break;
        case kBitFields:
            if (h.bitCount != 16 && h.bitCount != 32)
                return Invalid("bit fields need 16 or 32 bits");
            break;
        default:
            return Invalid("unsupported compression");
    }
    if (h.width <= 0) return Invalid("width is not positive");
    if (h.height <= 0 || h.height > INT32_MAX) return Invalid("height out of range");
    if (h.topDown && (h.compression == kRle8 || h.compression == kRle4))
        return Invalid("compressed picture stored top-down");
    if (h.compression == kBitFields) return CheckMasks(h.masks);
    return std::nullopt;
}

// The entries the header announces: all an index can name unless it says fewer.
std::uint64_t TableEntries(const Header& h) {
    if (h.colorsUsed == 0 && h.bitCount <= 8) return std::uint64_t{1} << h.bitCount;
    return h.colorsUsed;
}

using Palette = std::array<Pixel, 256>;

// Entries beyond the table stay black, so that any index a pixel holds names a colour.
std::variant<Palette, BmpError> ReadPalette(ByteSource& source, const Header& h) {
    Palette palette;
    palette.fill(kUnreached);
    std::uint64_t count = TableEntries(h);
    // The whole table must be there, though only the entries an index can name are read.
    std::uint64_t end = h.tableOffset + count * h.entrySize;
    if (count > 0 && source.Fetch(end - 1, 1).empty())
        return Fail(BmpError::Kind::StreamRead, "colour table cut short");
    if (h.bitCount > 8) return palette;  // a table there only hints at display colours
    count = std::min<std::uint64_t>(count, std::uint64_t{1} << h.bitCount);
    std::size_t bytes = static_cast<std::size_t>(count * h.entrySize);
    std::span<const std::uint8_t> table = source.Fetch(h.tableOffset, bytes);
    if (table.size() < bytes) return Fail(BmpError::Kind::StreamRead, "colour table cut short");
    const std::uint8_t* p = table.data();
    for (std::uint64_t i = 0; i < count; ++i, p += h.entrySize)
        palette[i] = MakePixel(p[2], p[1], p[0]);
    return palette;
}

// One mask of a bit-field picture: the masked value is shifted down to at most 8 bits and
// widened to 8 by repeating its bits, so that full intensity stays full.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    bool eightBits = false;  // 8 bits or more: the shifted value is already the 8-bit one
    std::array<std::uint8_t, 256> scale{};

    explicit Channel(std::uint32_t m) : mask(m) {
        int low = std::countr_zero(m);
        int bits = std::bit_width(m) - low;
        int kept = std::min(bits, 8);
        shift = low + bits - kept;
        eightBits = kept == 8;
        for (std::uint32_t v = 0; v < (1u << kept); ++v) {
            std::uint32_t out = 0;
            for (int pos = 8 - kept; pos > -kept; pos -= kept)
                out |= pos >= 0 ? v << pos : v >> -pos;
            scale[v] = static_cast<std::uint8_t>(out);
        }
    }
    std::uint32_t Get(std::uint32_t value) const { return scale[(value & mask) >> shift]; }
};

// How the stored values of a picture become pixels: through its palette, or through its
// channel masks.
struct PixelMapping {
    const Palette* palette = nullptr;
    std::array<Channel, 3> channels{Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    std::vector<Pixel> colors16;  // every 16-bit value already converted: one load a pixel
    bool bypassCache = false;     // the picture is far larger than the cache
    std::optional<LargeIndexed8> indexed8;  // for an 8-bit one of that size

    void Prepare16() {
        colors16.resize(std::size_t{1} << 16);
        const auto& [r, g, b] = channels;
        for (std::uint32_t v = 0; v < colors16.size(); ++v)
            colors16[v] = kOpaque | (r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v);
    }
};

using RowDecoder = void (*)(const std::uint8_t*, Pixel*, std::uint32_t, const PixelMapping&);

void Row1(const std::uint8_t* src, Pixel* dst, std::uint32_t n, const PixelMapping& f) {
    const Palette& pal = *f.palette;
    std::uint32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        unsigned b = src[x >> 3];
        for (int i = 0; i < 8; ++i) dst[x + i] = pal[(b >> (7 - i)) & 1];
    }
    for (; x < n; ++x) dst[x] = pal[(src[x >> 3] >> (7 - (x & 7))) & 1];
}

void Row4(const std::uint8_t* src, Pixel* dst, std::uint32_t n, const PixelMapping& f) {
    const Palette& pal = *f.palette;
    std::uint32_t x = 0;
    for (; x + 2 <= n; x += 2) {
        dst[x] = pal[src[x >> 1] >> 4];
        dst[x + 1] = pal[src[x >> 1] & 0xF];
    }
    if (x < n) dst[x] = pal[src[x >> 1] >> 4];
}

void Row8(const std::uint8_t* src, Pixel* dst, std::uint32_t n, const PixelMapping& f) {
    if (f.indexed8)
        f.indexed8->ToPixels(src, dst, n);
    else
        Indexed8ToPixelsScalar(src, dst, n, f.palette->data());
}

void Row16(const std::uint8_t* src, Pixel* dst, std::uint32_t n, const PixelMapping& f) {
    const Pixel* colors = f.colors16.data();
    for (std::uint32_t x = 0; x < n; ++x, src += 2) dst[x] = colors[ReadLe(src, 2)];
}

void Row24(const std::uint8_t* src, Pixel* dst, std::uint32_t n, const PixelMapping& f) {
    Bgr24ToPixels(src, dst, n, f.bypassCache);
}

void Row32(const std::uint8_t* src, Pixel* dst, std::uint32_t n, const PixelMapping&) {
    for (std::uint32_t x = 0; x < n; ++x, src += 4) dst[x] = MakePixel(src[2], src[1], src[0]);
}

void Row32Masked(const std::uint8_t* src, Pixel* dst, std::uint32_t n, const PixelMapping& f) {
    const auto& [r, g, b] = f.channels;
    for (std::uint32_t x = 0; x < n; ++x, src += 4) {
        std::uint32_t v = ReadLe(src, 4);
        dst[x] = kOpaque | (r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v);
    }
}

void Row32Full(const std::uint8_t* src, Pixel* dst, std::uint32_t n, const PixelMapping& f) {
    // Copied out of the channels so that the compiler keeps them in registers.
    const std::uint32_t rm = f.channels[0].mask, gm = f.channels[1].mask, bm = f.channels[2].mask;
    const int rs = f.channels[0].shift, gs = f.channels[1].shift, bs = f.channels[2].shift;
    for (std::uint32_t x = 0; x < n; ++x, src += 4) {
        std::uint32_t v = ReadLe(src, 4);
        dst[x] = kOpaque | (((v & rm) >> rs) << 16) | (((v & gm) >> gs) << 8) | ((v & bm) >> bs);
    }
}

RowDecoder PickRowDecoder(const Header& h, const PixelMapping& f) {
    bool plain32 = h.compression != kBitFields ||
                   (h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF);
    switch (h.bitCount) {
        case 1:
            return Row1;
        case 4:
            return Row4;
        case 8:
            return Row8;
        case 16:
            return Row16;
        case 24:
            return Row24;
        default:
            if (plain32) return Row32;
            if (f.channels[0].eightBits && f.channels[1].eightBits && f.channels[2].eightBits)
                return Row32Full;
            return Row32Masked;
    }
}

// Rows stop where the data stops; a row cut short keeps as many whole pixels as it holds. A
// row longer than a piece is read a piece at a time.
void DecodeRows(ByteSource& source, std::uint64_t offset, const Header& h,
                const PixelMapping& mapping, Bitmap& out) {
    RowDecoder decode = PickRowDecoder(h, mapping);
    std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    auto width = static_cast<std::uint32_t>(h.width);
    auto height = static_cast<std::int32_t>(h.height);
    // Groups of eight pixels, so that every piece starts on a whole byte.
    const auto piece = static_cast<std::uint32_t>(kSourcePiece * 8 / h.bitCount) & ~7u;
    bool ended = false;  // the data stopped short: every later row lies beyond it
    for (std::int32_t row = 0; row < height; ++row, offset += stride) {
        Pixel* pixels = out.Row(h.topDown ? row : height - 1 - row);
        std::uint32_t done = 0;
        while (done < width && !ended) {
            std::uint32_t wanted = std::min(piece, width - done);
            std::size_t bytes = (std::size_t{wanted} * h.bitCount + 7) / 8;
            std::span<const std::uint8_t> data =
                source.Fetch(offset + std::uint64_t{done} * h.bitCount / 8, bytes);
            auto n = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(wanted, std::min(data.size(), bytes) * 8 / h.bitCount));
            if (n > 0) decode(data.data(), pixels + done, n, mapping);
            done += n;
            ended = n < wanted;
        }
        std::fill(pixels + done, pixels + width, kUnreached);
    }
}

// Run-length data, bottom row first. A run or literal that passes the row's end is cut
// there and the rest of the row waits for the next end-of-line; a delta that would leave
// the picture ends the decoding, as does data that stops in the middle of anything.
class RleDecoder {
public:
    RleDecoder(ByteStream& data, const Palette& palette, Bitmap& out, bool fourBit)
        : data_(data), palette_(palette), out_(out), fourBit_(fourBit) {}

    // Pixels that the data skips or never reaches are painted as it goes, so that each pixel is
    // written once.
    void Run() {
        Decode();
        FillUnreachedUpTo(static_cast<std::uint32_t>(out_.Height()), 0);
    }

private:
    void Decode() {
        const std::uint32_t width = static_cast<std::uint32_t>(out_.Width());
        const std::uint32_t height = static_cast<std::uint32_t>(out_.Height());
        while (y_ < height) {
            std::span<const std::uint8_t> pair = data_.Take(2);
            if (pair.size() < 2) return;
            std::uint32_t count = pair[0];
            std::uint32_t code = pair[1];
            if (count != 0) {
                Repeat(count, code);
            } else if (code == 0) {
                x_ = 0;
                ++y_;
            } else if (code == 1) {
                return;
            } else if (code == 2) {
                std::span<const std::uint8_t> delta = data_.Take(2);
                if (delta.size() < 2) return;
                std::uint32_t dx = delta[0], dy = delta[1];
                if (x_ + dx > width || y_ + dy >= height) return;
                x_ += dx;
                y_ += dy;
            } else if (!Literal(code)) {
                return;
            }
        }
    }

    Pixel* RowAt(std::uint32_t y) {
        return out_.Row(out_.Height() - 1 - static_cast<std::int32_t>(y));
    }
    Pixel* Row() { return RowAt(y_); }

    // Paints the unreached colour from where the data last wrote up to (y, x), in the order the
    // data runs: rows bottom first, each left to right. The data never moves backwards.
    void FillUnreachedUpTo(std::uint32_t y, std::uint32_t x) {
        const auto width = static_cast<std::uint32_t>(out_.Width());
        for (; filledY_ < y; ++filledY_, filledX_ = 0)
            std::fill(RowAt(filledY_) + filledX_, RowAt(filledY_) + width, kUnreached);
        if (filledY_ < static_cast<std::uint32_t>(out_.Height()) && filledX_ < x) {
            std::fill(RowAt(filledY_) + filledX_, RowAt(filledY_) + x, kUnreached);
            filledX_ = x;
        }
    }

    // How many of `count` pixels from x_ still fit on the row; moves x_ past them all.
    std::uint32_t Advance(std::uint32_t count) {
        auto width = static_cast<std::uint32_t>(out_.Width());
        std::uint32_t fit = x_ < width ? std::min(count, width - x_) : 0;
        x_ = std::min(x_ + count, width);
        return fit;
    }

    void Repeat(std::uint32_t count, std::uint32_t code) {
        std::uint32_t x = x_;
        std::uint32_t fit = Advance(count);
        FillUnreachedUpTo(y_, x);
        filledX_ = x + fit;
        Pixel* row = Row() + x;
        if (!fourBit_) {
            std::fill(row, row + fit, palette_[code]);
            return;
        }
        Pixel pair[2] = {palette_[code >> 4], palette_[code & 0xF]};
        for (std::uint32_t i = 0; i < fit; ++i) row[i] = pair[i & 1];
    }

    bool Literal(std::uint32_t count) {
        std::size_t bytes = fourBit_ ? (count + 1) / 2 : count;
        std::span<const std::uint8_t> literal = data_.Take(bytes);
        std::size_t avail = literal.size();
        auto present =
            static_cast<std::uint32_t>(fourBit_ ? std::min<std::size_t>(count, 2 * avail) : avail);
        const std::uint8_t* src = literal.data();
        std::uint32_t x = x_;
        std::uint32_t fit = Advance(present);
        FillUnreachedUpTo(y_, x);
        filledX_ = x + fit;
        Pixel* row = Row() + x;
        for (std::uint32_t i = 0; i < fit; ++i)
            row[i] = palette_[fourBit_ ? (src[i >> 1] >> ((i & 1) ? 0 : 4)) & 0xF : src[i]];
        if (avail < bytes) return false;
        data_.Take(bytes & 1);  // literals keep the data word-aligned
        return true;
    }

    ByteStream& data_;
    const Palette& palette_;
    Bitmap& out_;
    bool fourBit_;  // two pixels a byte (RLE4), not one (RLE8)
    std::uint32_t x_ = 0;
    std::uint32_t y_ = 0;
    std::uint32_t filledX_ = 0;  // where the pixels defined so far end
    std::uint32_t filledY_ = 0;
};

BmpResult Decode(ByteSource& source, std::uint64_t maxPixels, Bitmap& storage) {
    // The headers are copied out, as the source's view lasts only until the next read.
    std::array<std::uint8_t, kMaxHeadersSize> copy;
    std::span<const std::uint8_t> start = source.Fetch(0, kMaxHeadersSize);
    start = start.first(std::min(start.size(), copy.size()));
    std::copy(start.begin(), start.end(), copy.begin());
    std::span<const std::uint8_t> headers(copy.data(), start.size());
    if (source.readError) return Fail(BmpError::Kind::StreamRead, "read failed", source.readError);

    if (headers.empty()) return Bitmap();
    if (headers.size() < FileHeader::kSize)
        return Fail(BmpError::Kind::StreamRead, "file header cut short");
    if (headers[0] != 'B' || headers[1] != 'M') return Invalid("not a BMP file");
    TRY_VALUE(h, ReadHeader(headers));
    if (auto error = CheckHeader(h)) return *error;
    if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height) >
        std::min(maxPixels, kMaxBmpPixels))
        return TooLarge("picture too large");

    TRY_VALUE(palette, ReadPalette(source, h));
    PixelMapping mapping;
    mapping.palette = &palette;
    if (h.compression == kBitFields)
        mapping.channels = {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2])};
    if (h.bitCount == 16) mapping.Prepare16();
    mapping.bypassCache = static_cast<std::uint64_t>(h.width) * h.height >= kBypassPixels;
    // Of such pictures, those of 8 and 24 bits have ways of their own. Those that store around
    // the cache go on pages laid in first; the others take their pages as they go.
    const bool large =
        mapping.bypassCache && h.compression == kRgb && (h.bitCount == 8 || h.bitCount == 24);
    if (large && h.bitCount == 8) mapping.indexed8.emplace(palette.data());
    const bool layIn = large && (!mapping.indexed8 || mapping.indexed8->StoresAroundCache());

    // No offset means the pixels follow the colour table; one past the end of the file
    // leaves a picture of the announced size with nothing drawn in it.
    std::uint64_t offset = Get(headers.data(), FileHeader::PixelOffset);
    if (offset == 0) offset = h.tableOffset + TableEntries(h) * h.entrySize;

    Bitmap out(static_cast<std::int32_t>(h.width), static_cast<std::int32_t>(h.height),
               Bitmap::Unfilled{}, std::move(storage));
    out.SetSourceBitsPerPixel(h.bitCount);
    if (layIn)
        LayInPixelMemory(out.Row(0), static_cast<std::size_t>(h.width) * h.height * sizeof(Pixel));
    if (h.compression == kRle8 || h.compression == kRle4) {
        ByteStream data(source, offset);
        RleDecoder(data, *mapping.palette, out, h.compression == kRle4).Run();
    } else {
        DecodeRows(source, offset, h, mapping, out);
        // The ways for large pictures leave their stores around the cache unfenced.
        if (mapping.bypassCache) FenceStreamedStores();
    }
    // Data that could not be read is no shorter file: the picture would silently lack it.
    if (source.readError) return Fail(BmpError::Kind::StreamRead, "read failed", source.readError);
    return out;
}

BmpResult DecodeFrom(ByteSource& source, std::uint64_t maxPixels, Bitmap& storage) {
    try {
        return Decode(source, maxPixels, storage);
    } catch (const std::bad_alloc&) {
        return TooLarge("out of memory");
    }
}

// Closes the descriptor on every way out of ReadBmpFile.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

BmpResult DecodeBmp(ByteSource& source, std::uint64_t maxPixels, Bitmap storage) {
    return DecodeFrom(source, maxPixels, storage);
}

BmpResult ReadBmpFile(const std::string& path, std::uint64_t maxPixels, Bitmap storage) {
    // Non-blocking, so that opening a FIFO or a device returns at once and fstat can refuse it.
    FileHandle file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return Fail(BmpError::Kind::CannotOpen, "cannot open", errno);
    struct stat info{};
    if (::fstat(file.fd, &info) != 0) return Fail(BmpError::Kind::CannotOpen, "cannot stat", errno);
    if (S_ISDIR(info.st_mode)) return Fail(BmpError::Kind::CannotOpen, "a directory", EISDIR);
    if (!S_ISREG(info.st_mode))
        return Fail(BmpError::Kind::CannotOpen, "not a regular file", EINVAL);
    FileSource source(file.fd);
    return DecodeBmp(source, maxPixels, std::move(storage));
}

}  // namespace core
