// The whole client area composed off screen, as a repaint of the window does it: background,
// the transparent sprite, the transparent surface with its frame and strokes.
#include <QImage>
#include <QPainter>
#include <array>
#include <cstring>
#include <vector>

#include "Composite.h"
#include "Raster.h"
#include "Report.h"

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({501, 235})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

// The program's client area after Init and a few strokes: a 32 × 32 sprite at (5, 20) with a
// see-through backdrop, under a surface as large as the client area, white and so see-through
// but for its green frame along the sprite's track and the blue strokes across it.
struct ClientArea {
    ClientArea(int width, int height) : surface(width, height) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool body = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 120;
                sprite.Set(x, y, body ? MakePixel(200, 40, 40) : MakePixel(48, 96, 144));
            }
        DrawRectangle(surface, TRect(4, 19, width - 3, 53), {MakePixel(0, 128, 0), 3},
                      MakePixel(255, 255, 255));
        for (int i = 0; i < 12; ++i)
            DrawLine(surface, {width * i / 12, height / 4}, {width * (i + 1) / 12, 3 * height / 4},
                     {MakePixel(0, 0, 255), 3});
        layers = {Layer{TRect(5, 20, 37, 52), &sprite, SeeThroughColor(sprite)},
                  Layer{surface.Bounds(), &surface, SeeThroughColor(surface)}};
    }

    const Pixel background = MakePixel(240, 240, 240);
    Bitmap sprite{32, 32};
    Bitmap surface;
    std::array<Layer, 2> layers;
};

void Compose(benchmark::State& state) {
    const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const ClientArea scene(w, h);
    Bitmap frame(w, h);
    for (auto _ : state) {
        ComposeLayers(frame, frame.Bounds(), scene.background, scene.layers);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Compose)->Name("Composite/ComposeLayers")->Apply(Sizes);

// The limit: every pixel of the frame moved once.
void Memcpy(benchmark::State& state) {
    const auto pixels = static_cast<std::size_t>(state.range(0) * state.range(1));
    std::vector<Pixel> from(pixels, 0xFF102030u), to(pixels, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(Pixel));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy)->Name("Composite/memcpy")->Apply(Sizes);

// What a Qt program would keep: each layer with an alpha channel in place of its see-through
// colour, made once, then drawn over the background with the painter.
QImage WithAlpha(const Bitmap& picture) {
    const Pixel key = SeeThroughColor(picture);
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.Width(); ++x)
            row[x] = picture.At(x, y) == key ? 0u : picture.At(x, y);
    }
    return image;
}

void Painter(benchmark::State& state) {
    const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const ClientArea scene(w, h);
    const QImage sprite = WithAlpha(scene.sprite);
    const QImage surface = WithAlpha(scene.surface);
    const QPoint spriteAt(scene.layers[0].Bounds.Left, scene.layers[0].Bounds.Top);
    const QColor background = QColor::fromRgb(scene.background);
    QImage frame(w, h, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), background);
        painter.drawImage(spriteAt, sprite);
        painter.drawImage(0, 0, surface);
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Painter)->Name("Composite/QPainter")->Apply(Sizes);

const bool declared = [] {
    for (auto [size, goal] : {std::pair{"501/235", 1.5}, std::pair{"3840/2160", 1.2}}) {
        std::string label = size == std::string("501/235") ? "501 × 235" : "3840 × 2160";
        std::string ours = std::string("Composite/ComposeLayers/") + size;
        AddComparison({"Frame composite, " + label, ours, std::string("Composite/memcpy/") + size,
                       "memcpy of the frame", goal});
        AddComparison({"Frame composite, " + label, ours, std::string("Composite/QPainter/") + size,
                       "QPainter, three layers", 0});
    }
    return true;
}();

}  // namespace
