#pragma once

#include "components/Component.h"
#include "system/Types.h"

namespace core {
class Bitmap;
}

class TPen : public TObject {
public:
    TColor Color = clBlack;
    int Width = 1;
};

class TBrush : public TObject {
public:
    TColor Color = clWhite;
};

// Draws on a bitmap with a pen and a brush, which stay set for all later drawing, and tells
// its owner which rectangle each operation changed.
class TCanvas : public TObject {
public:
    explicit TCanvas(core::Bitmap& target);

    TPen* const Pen = &pen_;
    TBrush* const Brush = &brush_;

    TPoint GetPenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }
    Property<TCanvas, TPoint, &TCanvas::GetPenPos, &TCanvas::SetPenPos> PenPos{this};

    void LineTo(int x, int y);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }

    TEvent<TRect> OnChange;

private:
    void Changed(TRect rect);

    core::Bitmap& target_;
    TPen pen_;
    TBrush brush_;
    TPoint penPos_;
};
