// The whole client area composed off screen, as a repaint of the window does it: background,
// the transparent sprite, the transparent surface with its frame and strokes.
#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "Canvas.h"
#include "Report.h"
#include "Scene.h"

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({501, 235})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

void Compose(benchmark::State& state) {
    const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Scene scene(w, h, false);
    scene.Scribble();
    Bitmap frame(w, h);
    for (auto _ : state) {
        Form1->PaintClientArea(frame, frame.Bounds());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Compose)->Name("Composite/PaintClientArea")->Apply(Sizes);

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
    Scene scene(w, h, false);
    scene.Scribble();
    const QImage sprite = WithAlpha(Form1->Image1->Picture->Graphic()->Image());
    const QImage surface = WithAlpha(Form1->Image2->Picture->Graphic()->Image());
    const QPoint spriteAt(Form1->Image1->Left, Form1->Image1->Top);
    const QColor background = QColor::fromRgb(ColorToPixel(Form1->Color));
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
        std::string ours = std::string("Composite/PaintClientArea/") + size;
        AddComparison({"Frame composite, " + label, ours, std::string("Composite/memcpy/") + size,
                       "memcpy of the frame", goal});
        AddComparison({"Frame composite, " + label, ours, std::string("Composite/QPainter/") + size,
                       "QPainter, three layers", 0});
    }
    return true;
}();

}  // namespace
