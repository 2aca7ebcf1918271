/*
 * Draws through the core raster routines with the pen and brush as they stand, and reports the
 * rectangle each returns.
 */
#include "components/Canvas.h"

#include "components/SystemColors.h"
#include "core/Raster.h"

namespace {
core::PenStroke StrokeOf(const TPen& pen) {
    return {ScreenPixel(pen.Color), pen.Width};
}
}  // namespace

TCanvas::TCanvas(core::Bitmap& target) : target_(target) {}

void TCanvas::LineTo(int x, int y) {
    TPoint to{x, y};
    TRect changed = core::DrawLine(target_, penPos_, to, StrokeOf(pen_));
    // Moved before the report, so that a handler reading PenPos already finds the line's end.
    penPos_ = to;
    Changed(changed);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    Changed(core::DrawRectangle(target_, TRect(left, top, right, bottom), StrokeOf(pen_),
                                ScreenPixel(brush_.Color)));
}

void TCanvas::Changed(TRect rect) {
    if (!rect.IsEmpty() && OnChange) OnChange(rect);
}
