// Decoding a large picture from memory into pixels that can be shown, and how steady that is
// from one picture to the next.
#include <stb_image.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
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
std::vector<std::uint8_t> MakeFile(int kind, int side) {
    const auto n = static_cast<std::uint32_t>(side);
    BmpPicture picture{side, side, {}, {}};
    picture.pixels.reserve(std::size_t{n} * n);
    for (std::uint32_t i = 0; i < 256; ++i)
        picture.palette.push_back(MakePixel(static_cast<std::uint8_t>(i),
                                            static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i * 7)));
    for (std::uint32_t y = 0; y < n; ++y)
        for (std::uint32_t x = 0; x < n; ++x) {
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
    return BuildBmp(picture, layout);
}

const std::vector<std::uint8_t>& File(int kind) {
    static std::vector<std::uint8_t> files[3];
    if (files[kind].empty()) files[kind] = MakeFile(kind, kSide);
    return files[kind];
}

void Kinds(benchmark::internal::Benchmark* b) {
    b->DenseRange(k24Bit, kRle8)->Unit(benchmark::kMillisecond);
}

bool DecodedByUs(const std::vector<std::uint8_t>& file) {
    BmpResult result = DecodeBmp(file);
    benchmark::DoNotOptimize(result);
    return std::holds_alternative<Bitmap>(result);
}

bool DecodedByStb(const std::vector<std::uint8_t>& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
    return pixels != nullptr;
}

void Ours(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!DecodedByUs(file)) state.SkipWithError("refused");
}
BENCHMARK(Ours)->Name("Decode/DecodeBmp")->Apply(Kinds);

// stb_image reads no RLE: it has no row there.
void Stb(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!DecodedByStb(file)) state.SkipWithError(stbi_failure_reason());
}
BENCHMARK(Stb)->Name("Decode/stb_image")->Arg(k24Bit)->Arg(k8Bit)->Unit(benchmark::kMillisecond);

// QImage keeps a paletted picture as its indices; to be painted as the program paints its
// pictures it has to become 32-bit pixels, which is counted here as well.
void Qt(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImage image = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
        if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
            image = std::move(image).convertToFormat(QImage::Format_RGB32);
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

// Each of our decodes of a 24-bit picture, the first of the process included, each followed
// by stb_image's of the same file, so that memory is taken and given back between ours as in
// a program that reads pictures of several kinds. Counters: the median and the 95th
// percentile of ours, in nanoseconds.
void Tail(benchmark::State& state) {
    const auto side = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> file = MakeFile(k24Bit, side);
    const int rounds = QuickRun() ? 2 : side > kSide ? 16 : 30;
    std::vector<double> ns;
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!DecodedByUs(file)) state.SkipWithError("refused");
            ns.push_back(
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                    .count());
            if (!DecodedByStb(file)) state.SkipWithError(stbi_failure_reason());
        }
    }
    std::sort(ns.begin(), ns.end());
    state.counters["median"] = ns[ns.size() / 2];
    state.counters["p95"] = ns[(ns.size() * 95 + 99) / 100 - 1];
}
BENCHMARK(Tail)->Name("Decode/Tail")->Arg(4096)->Arg(8192)->Iterations(1)->Repetitions(1);

// In a second run every allocation of the process may get huge pages, not ours alone
// (GLIBC_TUNABLES=glibc.malloc.hugetlb=1): its rows say so.
std::string PagePolicy() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && std::strstr(tunables, "glibc.malloc.hugetlb=1") ? ", huge pages for all"
                                                                       : "";
}

const bool declared = [] {
    for (int kind : {k24Bit, k8Bit, kRle8}) {
        std::string figure = std::string("Decode 4096², ") + kLabels[kind] + PagePolicy();
        std::string ours = "Decode/DecodeBmp/" + std::to_string(kind);
        AddComparison(
            {figure, {{ours, "Decode/stb_image/" + std::to_string(kind), ""}}, "stb_image", 0.2});
        AddComparison({figure,
                       {{ours, "Decode/QImage/" + std::to_string(kind), ""}},
                       kind == k24Bit ? "QImage's reader" : "QImage's reader, then 32 bits",
                       0});
        AddComparison({figure,
                       {{ours, "Decode/memcpy/" + std::to_string(kind), ""}},
                       "memcpy of the file",
                       kind == k24Bit ? 3.0 : 0.0});
    }
    for (const char* side : {"4096", "8192"})
        AddComparison({std::string("Decode ") + side + "², 24-bit, 95th percentile" + PagePolicy(),
                       {{std::string("Decode/Tail/") + side + ":p95",
                         std::string("Decode/Tail/") + side + ":median", ""}},
                       "its median",
                       1.5});
    return true;
}();

}  // namespace
