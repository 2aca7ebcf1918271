// Segments of a stroke. As each mouse move draws one: 40 pixels long, with the thin and the
// program's wide pen, beside a painter opened per event, both on a canvas of the program's
// size. And long and wide ones, 10 to 640 pixels with pens 1 to 9 pixels wide, beside a
// painter kept open, where only the drawing of the line itself counts, both on a canvas with
// room for the longest that stays in the caches, and again on one that does not fit in them,
// over most of which the longer segments range.
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Report.h"
#include "components/Picture.h"

namespace {

// A stroke of `count` segments of about `length` pixels in random directions, drawn the same
// for every run, each one starting where the last ended and all inside `size`.
std::vector<TPoint> Path(int length, TPoint size, std::size_t count) {
    std::mt19937 random(20261218u + static_cast<unsigned>(length));
    std::uniform_real_distribution<double> turn(0, 2 * 3.14159265358979);
    std::vector<TPoint> path{{size.X / 2, size.Y / 2}};
    const int margin = 10;
    while (path.size() <= count) {
        const double angle = turn(random);
        TPoint next{path.back().X + static_cast<int>(std::lround(length * std::cos(angle))),
                    path.back().Y + static_cast<int>(std::lround(length * std::sin(angle)))};
        if (next.X < margin || next.Y < margin || next.X >= size.X - margin ||
            next.Y >= size.Y - margin)
            continue;
        path.push_back(next);
    }
    return path;
}

constexpr TPoint kWindow{501, 235};   // the program's client area
constexpr TPoint kLarge{1400, 1400};  // room for the longest segments in any direction
constexpr TPoint kHuge{5200, 5200};   // 108 MB, more than the caches hold many times over
constexpr std::size_t kSegments = 1024;

// A white canvas of `size` for a run, made by `make`, held in `own`. The one larger than the
// caches is made once and kept for all the runs, strokes and all: making it takes longer than
// the runs on it, and what a canvas already shows changes nothing of what a segment costs.
template <typename Canvas, typename Make>
Canvas& CanvasOfSize(TPoint size, std::unique_ptr<Canvas>& own, Make make) {
    static std::unique_ptr<Canvas> kept;
    std::unique_ptr<Canvas>& held = size.X == kHuge.X && size.Y == kHuge.Y ? kept : own;
    if (!held) held = make();
    return *held;
}

// Ours on a canvas of `size`, the same as its peer's.
void LineTo(benchmark::State& state, TPoint size) {
    const auto length = static_cast<int>(state.range(0));
    std::unique_ptr<TBitmap> own;
    TBitmap& surface =
        CanvasOfSize(size, own, [&] { return std::make_unique<TBitmap>(size.X, size.Y); });
    TCanvas* canvas = surface.Canvas;
    canvas->Pen->Color = clBlue;
    canvas->Pen->Width = static_cast<int>(state.range(1));
    const auto path = Path(length, size, kSegments);
    canvas->PenPos = path[0];
    std::size_t i = 0;
    for (auto _ : state) {
        i = i + 1 < path.size() ? i + 1 : 0;
        canvas->LineTo(path[i].X, path[i].Y);
    }
    benchmark::DoNotOptimize(surface.Image().At(size.X / 2, size.Y / 2));
}

QPen PenOf(benchmark::State& state) {
    return QPen(Qt::blue, static_cast<qreal>(state.range(1)), Qt::SolidLine, Qt::RoundCap);
}

// A typical Qt drawing widget: a painter opened on its image for each event.
void PainterPerEvent(benchmark::State& state) {
    QImage image(kWindow.X, kWindow.Y, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QPen pen = PenOf(state);
    const auto path = Path(static_cast<int>(state.range(0)), kWindow, kSegments);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t from = i;
        i = i + 1 < path.size() ? i + 1 : 0;
        QPainter painter(&image);
        painter.setPen(pen);
        painter.drawLine(path[from].X, path[from].Y, path[i].X, path[i].Y);
        painter.end();
    }
    benchmark::DoNotOptimize(image.pixel(kWindow.X / 2, kWindow.Y / 2));
}

// The painter at its best: opened once, so that each segment costs its drawing alone.
void OpenPainter(benchmark::State& state, TPoint size) {
    std::unique_ptr<QImage> own;
    QImage& image = CanvasOfSize(size, own, [&] {
        auto made = std::make_unique<QImage>(size.X, size.Y, QImage::Format_RGB32);
        made->fill(Qt::white);
        return made;
    });
    const auto path = Path(static_cast<int>(state.range(0)), size, kSegments);
    QPainter painter(&image);
    painter.setPen(PenOf(state));
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t from = i;
        i = i + 1 < path.size() ? i + 1 : 0;
        painter.drawLine(path[from].X, path[from].Y, path[i].X, path[i].Y);
    }
    painter.end();
    benchmark::DoNotOptimize(image.pixel(size.X / 2, size.Y / 2));
}

constexpr int kLengths[] = {10, 40, 160, 640};

void PerEventArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"length", "pen"})->Args({40, 1})->Args({40, 3});
}

// Short runs: there are many of them, and each segment takes microseconds at most.
void WideArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"length", "pen"})->MinTime(0.03);
    for (int pen = 1; pen <= 9; ++pen)
        for (int length : kLengths) b->Args({length, pen});
}

std::string Name(const char* kind, int length, int pen) {
    return std::string(kind) + "/length:" + std::to_string(length) + "/pen:" + std::to_string(pen);
}

BENCHMARK_CAPTURE(LineTo, window, kWindow)->Name("Stroke/LineTo")->Apply(PerEventArgs);
BENCHMARK(PainterPerEvent)->Name("Stroke/QPainterPerEvent")->Apply(PerEventArgs);
BENCHMARK_CAPTURE(LineTo, large, kLarge)->Name("Pen/LineTo")->Apply(WideArgs);
BENCHMARK_CAPTURE(OpenPainter, large, kLarge)->Name("Pen/QPainterOpen")->Apply(WideArgs);
BENCHMARK_CAPTURE(LineTo, huge, kHuge)->Name("PenHuge/LineTo")->Apply(WideArgs);
BENCHMARK_CAPTURE(OpenPainter, huge, kHuge)->Name("PenHuge/QPainterOpen")->Apply(WideArgs);

const bool declared = [] {
    for (int pen : {1, 3})
        AddComparison(
            {"Stroke segment, 40 px, " + std::to_string(pen) + "-px pen",
             {{Name("Stroke/LineTo", 40, pen), Name("Stroke/QPainterPerEvent", 40, pen), ""}},
             "QPainter on a QImage, painter per event",
             pen == 1 ? 0.05 : 0.2});
    for (int pen = 1; pen <= 9; ++pen)
        for (bool huge : {false, true}) {
            const std::string side = huge ? "PenHuge/" : "Pen/";
            Comparison c{"Segment of 10 to 640 px, " + std::to_string(pen) + "-px pen" +
                             (huge ? ", on a 5200² canvas, larger than the caches" : ""),
                         {},
                         "QPainter on a QImage, one open painter",
                         pen == 1 ? (huge ? 0.0 : 0.5) : (huge ? 0.45 : 0.35)};
            for (int length : kLengths)
                c.pairings.push_back({Name((side + "LineTo").c_str(), length, pen),
                                      Name((side + "QPainterOpen").c_str(), length, pen),
                                      "at " + std::to_string(length) + " px"});
            AddComparison(c);
        }
    return true;
}();

}  // namespace
