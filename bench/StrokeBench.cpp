// One segment of a stroke, as each mouse move draws it: 40 pixels long, in a new direction
// each time, with the thin and the wide pen.
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>

#include "Picture.h"
#include "Report.h"

namespace {

constexpr int kWidth = 501, kHeight = 235;

// Endpoints that alternate between a centre and a ring of radius 40 around it, so that
// every segment is 40 pixels long and no two in a row lie alike.
std::array<TPoint, 64> Path() {
    std::array<TPoint, 64> path;
    for (std::size_t i = 0; i < path.size(); ++i) {
        double angle = static_cast<double>(i / 2) * 2 * 3.14159265358979 / 32;
        path[i] = i % 2 ? TPoint{250 + static_cast<int>(std::lround(40 * std::cos(angle))),
                                 117 + static_cast<int>(std::lround(40 * std::sin(angle)))}
                        : TPoint{250, 117};
    }
    return path;
}

void LineTo(benchmark::State& state) {
    TBitmap surface(kWidth, kHeight);
    TCanvas* canvas = surface.Canvas;
    canvas->Pen->Color = clBlue;
    canvas->Pen->Width = static_cast<int>(state.range(0));
    const auto path = Path();
    canvas->PenPos = path.back();
    std::size_t i = 0;
    for (auto _ : state) {
        canvas->LineTo(path[i].X, path[i].Y);
        i = (i + 1) % path.size();
    }
    benchmark::DoNotOptimize(surface.Image().At(250, 117));
}
BENCHMARK(LineTo)->Name("Stroke/LineTo")->Arg(1)->Arg(3);

// A typical Qt drawing widget: a painter opened on its image for each event.
void QPainterLine(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QPen pen(Qt::blue, static_cast<qreal>(state.range(0)), Qt::SolidLine, Qt::RoundCap);
    const auto path = Path();
    TPoint from = path.back();
    std::size_t i = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(pen);
        painter.drawLine(from.X, from.Y, path[i].X, path[i].Y);
        painter.end();
        from = path[i];
        i = (i + 1) % path.size();
    }
    benchmark::DoNotOptimize(image.pixel(250, 117));
}
BENCHMARK(QPainterLine)->Name("Stroke/QPainter")->Arg(1)->Arg(3);

const bool declared = [] {
    for (const char* pen : {"1", "3"})
        AddComparison({std::string("Stroke segment, 40 px, ") + pen + "-px pen",
                       std::string("Stroke/LineTo/") + pen, std::string("Stroke/QPainter/") + pen,
                       "QPainter on a QImage, painter per event", 0.2});
    return true;
}();

}  // namespace
