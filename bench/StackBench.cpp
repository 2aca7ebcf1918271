// Mouse moves through the whole program on the offscreen platform: the window system's event,
// Qt's delivery, the form's routing, the handler, LineTo, the caption, and the repaint of
// what changed.
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <array>

#include "Report.h"
#include "Scene.h"
#include "qt/NativeWidget.h"

namespace {

class Pointer {
public:
    Pointer() : window_(WidgetOf(Form1->Native())->windowHandle()) {}

    void Send(QEvent::Type type, TPoint at, Qt::MouseButtons held, Qt::MouseButton button) {
        QPointF local(at.X, at.Y);
        // Far apart in time, so that no two presses make a double-click.
        timestamp_ += 1000;
        qt_handleMouseEvent(window_, local, window_->mapToGlobal(local), held, button, type,
                            Qt::NoModifier, timestamp_);
    }

private:
    QWindow* window_;
    int timestamp_ = 0;
};

// 40-pixel segments back and forth near the top-left corner, the same at every window size.
constexpr std::array<TPoint, 4> kPath = {{{60, 60}, {100, 60}, {100, 100}, {60, 100}}};

void MouseMoves(benchmark::State& state) {
    const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool repaint = state.range(2) != 0;
    Scene scene(w, h, true);
    Pointer pointer;
    pointer.Send(QEvent::MouseButtonPress, kPath[0], Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    std::size_t i = 0;
    for (auto _ : state) {
        i = (i + 1) % kPath.size();
        pointer.Send(QEvent::MouseMove, kPath[i], Qt::LeftButton, Qt::NoButton);
        if (repaint) {
            QCoreApplication::processEvents();
        } else if (i == 0) {
            // The marks still have to be painted now and then, or Qt's region would grow.
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    if (Form1->Caption() != std::to_string(kPath[i].X) + ", " + std::to_string(kPath[i].Y))
        state.SkipWithError("the moves did not reach the handler");
}
BENCHMARK(MouseMoves)
    ->Name("Stack/MouseMove")
    ->ArgNames({"w", "h", "repaint"})
    ->Args({501, 235, 0})
    ->Args({501, 235, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1});

const bool declared = [] {
    AddComparison(
        {"Mouse move with its repaint, 501 × 235",
         {{"Stack/MouseMove/w:501/h:235/repaint:1", "Stack/MouseMove/w:501/h:235/repaint:0", ""}},
         "the same without the repaint",
         0,
         true});
    AddComparison({"Mouse move with its repaint, 3840 × 2160",
                   {{"Stack/MouseMove/w:3840/h:2160/repaint:1",
                     "Stack/MouseMove/w:3840/h:2160/repaint:0", ""}},
                   "the same without the repaint",
                   0,
                   true});
    AddComparison(
        {"Segment and its repaint, 3840 × 2160",
         {{"Stack/MouseMove/w:3840/h:2160/repaint:1", "Stack/MouseMove/w:501/h:235/repaint:1", ""}},
         "the same at 501 × 235",
         1.5});
    return true;
}();

}  // namespace
