// A repaint of the whole client area, from a change of the surface to the new pixels in the
// window's backing store: background, the transparent sprite, the transparent surface with
// its frame and strokes. The controls are hidden, so that the three layers alone count.
// On an X display, also the whole way to the screen: the flush to the server and its copy.
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "MemoryFloor.h"
#include "Report.h"
#include "Scene.h"
#include "components/Canvas.h"
#include "components/SystemColors.h"
#include "core/Composite.h"
#include "core/Raster.h"
#include "qt/NativeWidget.h"

using namespace core;

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({501, 235})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

void WaitUntilExposed(QWidget& widget) {
    for (int i = 0; i < 1000 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The pixel at `at` in the backing store of the widget's window, as the screen gets it; on
// the raster platforms that store is an image.
QRgb Shown(QWidget& widget, QPoint at) {
    QPaintDevice* device = widget.backingStore() ? widget.backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return 0;
    return static_cast<QImage*>(device)->pixel(at) & 0xFFFFFFu;
}

// Each change is one pixel of the surface in a new colour, so that nothing on either side
// gets away with what it showed before.
QRgb ChangeColor(std::size_t i) {
    return i % 2 ? 0x2040C0u : 0xC04020u;
}

const QPoint kChanged(200, 100);

xcb_connection_t* XConnection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The server answers requests in turn: once it has answered this one, it has copied every
// image flushed before it into the window.
void RoundTrip(xcb_connection_t* x) {
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}

// The pixel at `at` of the widget's window as the server holds it.
QRgb OnScreen(xcb_connection_t* x, QWidget& widget, QPoint at) {
    const auto window = static_cast<xcb_drawable_t>(widget.winId());
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y()), 1, 1, ~0u),
        nullptr);
    QRgb pixel = 0;
    if (reply && xcb_get_image_data_length(reply) >= 4)
        std::memcpy(&pixel, xcb_get_image_data(reply), sizeof pixel);
    std::free(reply);
    return pixel & 0xFFFFFFu;
}

// After the last of the repaints: did its change reach the backing store, and on X the screen?
void CheckShown(benchmark::State& state, QWidget& window, std::size_t changes,
                xcb_connection_t* x) {
    if (Shown(window, kChanged) != ChangeColor(changes))
        state.SkipWithError("the change did not reach the backing store");
    else if (x && OnScreen(x, window, kChanged) != ChangeColor(changes))
        state.SkipWithError("the change did not reach the screen");
}

// Each repaint, then on X the server's copy of it, where `x` is the server.
void FormRepaints(benchmark::State& state, xcb_connection_t* x) {
    const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Scene scene(w, h, true);
    scene.Scribble();
    WidgetOf(Form1->Button1->Native())->hide();
    WidgetOf(Form1->RadioGroup1->Native())->hide();
    QWidget& window = *WidgetOf(Form1->Native());
    TCanvas* canvas = Form1->Image2->Canvas;
    canvas->Pen->Width = 1;
    std::size_t i = 0;
    for (auto _ : state) {
        // BGR, as a TColor holds it.
        const QRgb rgb = ChangeColor(++i);
        canvas->Pen->Color =
            static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        canvas->PenPos = TPoint{kChanged.x(), kChanged.y()};
        canvas->LineTo(kChanged.x() + 1, kChanged.y());
        window.repaint();
        if (x) RoundTrip(x);
    }
    CheckShown(state, window, i, x);
}

void Form(benchmark::State& state) {
    FormRepaints(state, nullptr);
}
BENCHMARK(Form)->Name("Repaint/Form")->Apply(Sizes);

// The pixel core's part alone, into a frame of its own: the client area after Init and a few
// strokes, a 32 × 32 sprite at (5, 20) with a see-through backdrop, under a surface as large
// as the client area, white and so see-through but for its green frame and blue strokes.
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
        // As the program keeps it for a surface drawn on from blank.
        ink.Rebuild(surface, SeeThroughColor(surface));
        layers = {Layer{TRect(5, 20, 37, 52), &sprite, SeeThroughColor(sprite)},
                  Layer{surface.Bounds(), &surface, SeeThroughColor(surface), &ink}};
    }

    const Pixel background = MakePixel(240, 240, 240);
    Bitmap sprite{32, 32};
    Bitmap surface;
    InkMap ink;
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
BENCHMARK(Compose)->Name("Repaint/ComposeLayers")->Apply(Sizes);

// The limit: every pixel of the frame moved once, between two blocks on huge pages, so that
// no walk of the page tables counts. Once by memcpy, which keeps a small frame in the caches,
// and once with stores that bypass them, which a large frame gains by; the floor is the faster.
template <bool streaming>
void FrameCopy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0) * state.range(1)) * sizeof(Pixel);
    const std::unique_ptr<void, decltype(&std::free)> from(FreshHugePageBlock(bytes), &std::free),
        to(FreshHugePageBlock(bytes), &std::free);
    std::memset(from.get(), 0x30, bytes);
    std::memset(to.get(), 0, bytes);
    for (auto _ : state) {
        if constexpr (streaming)
            StreamCopy(to.get(), from.get(), bytes);
        else
            std::memcpy(to.get(), from.get(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameCopy<false>)->Name("Repaint/HugePageMemcpy")->Apply(Sizes);
BENCHMARK(FrameCopy<true>)->Name("Repaint/HugePageStreamCopy")->Apply(Sizes);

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

class LayeredWidget : public QWidget {
public:
    LayeredWidget(QImage sprite, QPoint spriteAt, QImage surface, QColor background)
        : sprite_(std::move(sprite)),
          spriteAt_(spriteAt),
          surface_(std::move(surface)),
          background_(background) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QImage& Surface() { return surface_; }
    std::size_t Paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints_;
        QPainter painter(this);
        painter.fillRect(event->rect(), background_);
        painter.drawImage(spriteAt_, sprite_);
        painter.drawImage(0, 0, surface_);
    }

private:
    QImage sprite_;
    QPoint spriteAt_;
    QImage surface_;
    QColor background_;
    std::size_t paints_ = 0;
};

void PainterRepaints(benchmark::State& state, xcb_connection_t* x) {
    const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Scene scene(w, h, false);
    scene.Scribble();
    LayeredWidget widget(WithAlpha(Form1->Image1->Picture->Graphic()->Image()),
                         QPoint(Form1->Image1->Left, Form1->Image1->Top),
                         WithAlpha(Form1->Image2->Picture->Graphic()->Image()),
                         QColor::fromRgb(ScreenPixel(Form1->Color)));
    widget.resize(w, h);
    widget.show();
    // Shown and painted once, and what the window system says about it on the way handled,
    // before the figures count.
    WaitUntilExposed(widget);
    for (int wait = 0; wait < 1000 && widget.Paints() == 0; ++wait)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(50);
    const std::size_t before = widget.Paints();
    std::size_t i = 0;
    for (auto _ : state) {
        widget.Surface().setPixel(kChanged, 0xFF000000u | ChangeColor(++i));
        widget.repaint();
        if (x) RoundTrip(x);
    }
    if (widget.Paints() - before != i)
        state.SkipWithError(("painted " + std::to_string(widget.Paints() - before) + " times for " +
                             std::to_string(i) + " repaints")
                                .c_str());
    else
        CheckShown(state, widget, i, x);
}

void Painter(benchmark::State& state) {
    PainterRepaints(state, nullptr);
}
BENCHMARK(Painter)->Name("Repaint/QPainter")->Apply(Sizes);

// Both again on an X display, each repaint waited for until the server has it in the window.
template <void (*Repaints)(benchmark::State&, xcb_connection_t*)>
void OnX(benchmark::State& state) {
    if (xcb_connection_t* x = XConnection())
        Repaints(state, x);
    else
        state.SkipWithError("not on an X display");
}

// Only where the program runs on X; on the offscreen platform there is no screen to reach.
const bool onX = [] {
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") return false;
    for (auto [name, run] :
         {std::pair{"Screen/Form", &OnX<FormRepaints>}, {"Screen/QPainter", &OnX<PainterRepaints>}})
        benchmark::RegisterBenchmark(name, run)->Args({501, 235})->Unit(benchmark::kMicrosecond);
    return true;
}();

const bool declared = [] {
    for (auto [sizeName, label] :
         {std::pair{"501/235", "501 × 235"}, {"3840/2160", "3840 × 2160"}}) {
        const std::string size = sizeName;
        std::string figure = std::string("Whole repaint to the backing store, ") + label;
        std::string ours = std::string("Repaint/Form/") + size;
        AddComparison({figure,
                       {{ours, std::string("Repaint/QPainter/") + size, ""}},
                       "QPainter, three layers, same backing store",
                       0.5});
        // The row shows the larger ratio: that to the faster of the two copies.
        auto floor = [&](const std::string& who) {
            return std::vector<Pairing>{{who, "Repaint/HugePageMemcpy/" + size, ""},
                                        {who, "Repaint/HugePageStreamCopy/" + size, ""}};
        };
        const char* floorLabel =
            "copy of the frame on huge pages, the faster of memcpy and cache-bypassing stores";
        AddComparison({figure, floor(ours), floorLabel, 1.0});
        AddComparison({std::string("Composite in the pixel core alone, ") + label,
                       floor("Repaint/ComposeLayers/" + size), floorLabel, 0});
    }
    AddComparison({"Whole repaint to the screen on Xvfb, flush and the server's copy, 501 × 235",
                   {{"Screen/Form/501/235", "Screen/QPainter/501/235", ""}},
                   "QPainter, three layers, same flush",
                   0});
    return true;
}();

}  // namespace
