// Decoding a large picture from memory into pixels that can be shown, and how steady that is
// from one picture to the next.
#include <stb_image.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "BmpBuilder.h"
#include "DecodeBytes.h"
#include "MemoryFloor.h"
#include "Report.h"
#include "core/BmpReader.h"

using namespace core;

namespace {

constexpr int kSide = 4096;

enum Kind { k24Bit, k8Bit, kRle8 };
const char* const kLabels[] = {"24-bit", "8-bit paletted", "8-bit RLE"};

// Busy enough that no reader gets away with a shortcut; the RLE picture has runs of 16. The
// paletted one has its indices at random, as a dithered photograph has them: in a pattern, the
// same pairs of neighbours would come again and again, which a reader by pairs gains from.
std::vector<std::uint8_t> MakeFile(int kind, int side) {
    const auto n = static_cast<std::uint32_t>(side);
    std::mt19937 random(8);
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
                picture.pixels.push_back(random() & 0xFF);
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
    BmpResult result = DecodeBytes(file);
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

// Each picture in fresh memory, given back when it goes, as the peers' are and as the floor's
// is.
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

// The file's bytes moved once, into memory already in use: what no decoder can beat, though
// it leaves out the new picture's memory.
void Memcpy(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> to(file.size(), 1);
    for (auto _ : state) {
        std::memcpy(to.data(), file.data(), file.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy)->Name("Decode/memcpy")->Apply(Kinds);

// The floor: a fresh picture of the file's size, as every decoder has to make, and the file's
// bytes moved into it once.
void FreshAndMemcpy(benchmark::State& state) {
    const auto& file = File(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Bitmap picture(kSide, kSide, Bitmap::Unfilled{});
        std::memcpy(picture.Row(0), file.data(), file.size());
        benchmark::DoNotOptimize(picture.Row(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FreshAndMemcpy)->Name("Decode/FreshAndMemcpy")->Apply(Kinds);

// The decode's memory path, which no decoder of a fresh picture can beat: a fresh block for
// the picture, as ours gets it, and every byte of it written once by stores that bypass the
// caches, as nothing reads it again before it is shown.
void FreshStreamed(benchmark::State& state) {
    const std::size_t bytes = std::size_t{kSide} * kSide * sizeof(Pixel);
    for (auto _ : state) {
        void* block = FreshHugePageBlock(bytes);
        StreamFill(block, bytes, 0x5A);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        std::free(block);
    }
}
BENCHMARK(FreshStreamed)->Name("Decode/FreshStreamed")->Unit(benchmark::kMillisecond);

// The other way to the same: a fresh block whose pages the kernel clears as they are first
// written, through the cache, which on some machines is the faster.
void FreshFilled(benchmark::State& state) {
    const std::size_t bytes = std::size_t{kSide} * kSide * sizeof(Pixel);
    for (auto _ : state) {
        void* block = FreshHugePageBlockAsWritten(bytes);
        std::memset(block, 0x5A, bytes);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        std::free(block);
    }
}
BENCHMARK(FreshFilled)->Name("Decode/FreshFilled")->Unit(benchmark::kMillisecond);

// The memory path with the file read as well: the same fresh block, and for each pixel written
// the bytes a decoder must read for it, three or one, each once, with nothing worked out from
// them. Both ways as above: around the cache into pages laid in, and through it as written.
template <bool kAround>
void FreshReading(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto& file = File(kind);
    const std::size_t bytes = std::size_t{kSide} * kSide * sizeof(Pixel);
    for (auto _ : state) {
        void* block = kAround ? FreshHugePageBlock(bytes) : FreshHugePageBlockAsWritten(bytes);
        FillReading(block, bytes, file.data(), kind == k24Bit ? 3 : 1, kAround);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        std::free(block);
    }
}
BENCHMARK(FreshReading<true>)
    ->Name("Decode/FreshReadingStreamed")
    ->Arg(k24Bit)
    ->Arg(k8Bit)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FreshReading<false>)
    ->Name("Decode/FreshReadingFilled")
    ->Arg(k24Bit)
    ->Arg(k8Bit)
    ->Unit(benchmark::kMillisecond);

double NanosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
        .count();
}

// The counters of a series of decodes: the first of them on its own, and the median and the
// 95th percentile of the rest, in nanoseconds.
void Count(benchmark::State& state, double first, std::vector<double> ns) {
    std::sort(ns.begin(), ns.end());
    state.counters["first"] = first;
    state.counters["median"] = ns[ns.size() / 2];
    state.counters["p95"] = ns[(ns.size() * 95 + 99) / 100 - 1];
}

// Enough for a 95th percentile below the largest two.
int Rounds() {
    return QuickRun() ? 2 : 40;
}

// Our decodes of a 24-bit picture, each followed by stb_image's of the same file, so that
// memory is taken and given back between ours as in a program that reads pictures of several
// kinds.
void Tail(benchmark::State& state) {
    const std::vector<std::uint8_t> file = MakeFile(k24Bit, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!DecodedByUs(file)) state.SkipWithError("refused");
        const double first = NanosecondsSince(start);
        std::vector<double> ns;
        for (int i = 0; i < Rounds(); ++i) {
            if (!DecodedByStb(file)) state.SkipWithError(stbi_failure_reason());
            start = std::chrono::steady_clock::now();
            if (!DecodedByUs(file)) state.SkipWithError("refused");
            ns.push_back(NanosecondsSince(start));
        }
        Count(state, first, std::move(ns));
    }
}
BENCHMARK(Tail)->Name("Decode/Tail")->Arg(4096)->Arg(8192)->Iterations(1)->Repetitions(1);

// The same file read again and again, as Init does: each new picture made in the storage of
// the one it replaces, which stays whole until the new one is there, as a failed read must
// leave it.
void Reload(benchmark::State& state) {
    const std::vector<std::uint8_t> file = MakeFile(k24Bit, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        BmpResult shown = DecodeBytes(file);
        const double first = NanosecondsSince(start);
        Bitmap spare;
        std::vector<double> ns;
        for (int i = 0; i < Rounds(); ++i) {
            if (!DecodedByStb(file)) state.SkipWithError(stbi_failure_reason());
            start = std::chrono::steady_clock::now();
            BmpResult next = DecodeBytes(file, kMaxBmpPixels, std::move(spare));
            ns.push_back(NanosecondsSince(start));
            if (!std::holds_alternative<Bitmap>(next)) state.SkipWithError("refused");
            spare = std::get<Bitmap>(std::exchange(shown, std::move(next)));
        }
        Count(state, first, std::move(ns));
    }
}
BENCHMARK(Reload)->Name("Decode/Reload")->Arg(4096)->Iterations(1)->Repetitions(1);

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
            {figure, {{ours, "Decode/stb_image/" + std::to_string(kind), ""}}, "stb_image", 0.15});
        AddComparison({figure,
                       {{ours, "Decode/QImage/" + std::to_string(kind), ""}},
                       kind == k24Bit ? "QImage's reader" : "QImage's reader, then 32 bits",
                       0});
        AddComparison({figure,
                       {{ours, "Decode/memcpy/" + std::to_string(kind), ""}},
                       "memcpy of the file into memory in use",
                       0});
        AddComparison({figure,
                       {{ours, "Decode/FreshAndMemcpy/" + std::to_string(kind), ""}},
                       "a fresh picture and memcpy of the file into it",
                       kind == k24Bit ? 1.1 : 0.0});
    }
    const double memoryPathGoals[] = {1.0, 1.3, 0};
    for (int kind : {k24Bit, k8Bit, kRle8})
        AddComparison({std::string("Decode 4096², ") + kLabels[kind] + PagePolicy(),
                       {{"Decode/DecodeBmp/" + std::to_string(kind), "Decode/FreshStreamed", ""},
                        {"Decode/DecodeBmp/" + std::to_string(kind), "Decode/FreshFilled", ""}},
                       "its memory path: a fresh block with every byte written, the faster of "
                       "streaming stores and memset",
                       memoryPathGoals[kind]});
    for (int kind : {k24Bit, k8Bit}) {
        const std::string ours = "Decode/DecodeBmp/" + std::to_string(kind);
        AddComparison({std::string("Decode 4096², ") + kLabels[kind] + PagePolicy(),
                       {{ours, "Decode/FreshReadingStreamed/" + std::to_string(kind), ""},
                        {ours, "Decode/FreshReadingFilled/" + std::to_string(kind), ""}},
                       "its memory path with the file read: the same, and every byte of the "
                       "file's pixels read once",
                       0});
    }
    for (const char* series : {"Tail/4096", "Tail/8192", "Reload/4096"}) {
        const std::string name = std::string("Decode/") + series;
        const std::string side = name.substr(name.size() - 4);
        const std::string figure = (name.find("Reload") != std::string::npos
                                        ? "Reload of the same file " + side + "², 24-bit"
                                        : "Decode " + side + "², 24-bit") +
                                   PagePolicy();
        // Fresh pictures one after another have no goal: how soon the memory given back
        // comes again is the system's (on a virtual machine, its host's) affair.
        AddComparison({figure + ", 95th percentile of 40",
                       {{name + ":p95", name + ":median", ""}},
                       "its median",
                       name.find("Reload") != std::string::npos ? 1.5 : 0});
        AddComparison({figure + ", the first of the series",
                       {{name + ":first", name + ":median", ""}},
                       "its median",
                       0});
    }
    return true;
}();

}  // namespace
