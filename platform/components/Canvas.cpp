#include "components/Canvas.h"

#include "Raster.h"
#include "components/SystemColors.h"

namespace {
PenStroke StrokeOf(const TPen& pen) {
    return {ColorToPixel(pen.Color), pen.Width};
}
}  // namespace

TCanvas::TCanvas(Bitmap& target) : target_(target) {}

void TCanvas::LineTo(int x, int y) {
    TPoint to{x, y};
    TRect changed = DrawLine(target_, penPos_, to, StrokeOf(pen_));
    penPos_ = to;
    Changed(changed);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    Changed(DrawRectangle(target_, TRect(left, top, right, bottom), StrokeOf(pen_),
                          ColorToPixel(brush_.Color)));
}

void TCanvas::Changed(const TRect& rect) {
    if (!rect.IsEmpty() && OnChange) OnChange(rect);
}
