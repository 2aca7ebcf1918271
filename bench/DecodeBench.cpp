// Decoding a 4096 × 4096 picture from memory into pixels that can be shown.
#include <stb_image.h>

#include <QImage>
#include <cstring>
#include <vector>

#include "BmpBuilder.h"
#include "BmpReader.h"
#include "Report.h"

namespace {

constexpr int kSide = 4096;

enum Kind { k24Bit, k8Bit, kRle8 };
const char* const kLabels[] = {"24-bit", "8-bit paletted", "8-bit RLE"};

// Busy enough that no reader gets away with a shortcut; the RLE picture has runs of 16.
const std::vector<std::uint8_t>& File(int kind) {
    static std::vector<std::uint8_t> files[3];
    std::vector<std::uint8_t>& file = files[kind];
    if (!file.empty()) return file;
    BmpPicture picture{kSide, kSide, {}, {}};
    picture.pixels.reserve(std::size_t{kSide} * kSide);
    for (std::uint32_t i = 0; i < 256; ++i)
        picture.palette.push_back(MakePixel(static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i * 7)));
    for (std::uint32_t y = 0; y < kSide; ++y)
        for (std::uint32_t x = 0; x < kSide; ++x) {
            if (kind == k24Bit)
                picture.pixels.push_back(MakePixel(static_cast<std::uint8_t>(x ^ y),
                                                   static_cast<std::uint8_t>(x * 3 + y),
                                                   static_cast<std::uint8_t>(y * 5)));
            else if (kind == k8Bit)
                picture.pixels.push_back((x * 7 + (y ^ x)) & 0xFF);
            else
                picture.pixels.push_back(((x >> 4) + y) & 0xFF);
        }
    BmpLayout layout;
    layout.bitCount = kind == k24Bit ? 24 : 8;
    if (kind == kRle8) layout.compression = BmpCompression::Rle8;
    if (kind == k24Bit) picture.palette.clear();
    file = BuildBmp(picture, layout);
    return file;
}

void Kinds(benchmark::internal::Benchmark* b) {
    b->DenseRange(k24Bit, kRle8)->Unit(benchmark::kMillisecond);
}

void Ours(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BmpResult result = DecodeBmp(file);
        if (!std::holds_alternative<Bitmap>(result)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(Ours)->Name("Decode/DecodeBmp")->Apply(Kinds);

void Stb(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels =
            stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
        if (!pixels) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}
BENCHMARK(Stb)->Name("Decode/stb_image")->Apply(Kinds);

void Qt(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImage image = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
        if (image.isNull()) state.SkipWithError("refused");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(Qt)->Name("Decode/QImage")->Apply(Kinds);

// The limit: the file's bytes moved once, into memory already in use.
void Memcpy(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> to(file.size(), 1);
    for (auto _ : state) {
        std::memcpy(to.data(), file.data(), file.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy)->Name("Decode/memcpy")->Apply(Kinds);

const bool declared = [] {
    for (int kind : {k24Bit, k8Bit, kRle8}) {
        std::string figure = std::string("Decode 4096², ") + kLabels[kind];
        std::string ours = std::string("Decode/DecodeBmp/") + std::to_string(kind);
        AddComparison({figure, ours, "Decode/stb_image/" + std::to_string(kind), "stb_image",
                       kind == kRle8 ? 0.0 : 0.2});
        AddComparison(
            {figure, ours, "Decode/QImage/" + std::to_string(kind), "QImage's reader", 0});
        AddComparison({figure, ours, "Decode/memcpy/" + std::to_string(kind), "memcpy of the file",
                       kind == k24Bit ? 3.0 : 0.0});
    }
    return true;
}();

}  // namespace
