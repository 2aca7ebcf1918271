#pragma once

#include "core/Bitmap.h"

namespace core {

// What a pen lays down: its colour and its width in pixels (0 counts as 1).
struct PenStroke {
    Pixel Color = MakePixel(0, 0, 0);
    int Width = 1;
};

// The drawing operations of a canvas, following the pixel rules of the Windows GDI.
// Each returns the rectangle of pixels it may have changed, already clipped to the bitmap,
// so that a caller can repaint no more than that.

// A line from `from` to `to`. A one-pixel pen follows the diamond rule: one pixel per
// column (or row) of the major axis, ties broken towards the top (or the left), the start
// pixel drawn and the end pixel left out. A wider pen covers every pixel whose centre lies
// within half the width of the segment, round ends included.
TRect DrawLine(Bitmap& bitmap, TPoint from, TPoint to, const PenStroke& pen);

// An outline stroked with the pen on columns Left and Right - 1 and rows Top and
// Bottom - 1 (a wider pen centred on them), the inside filled with `brush`.
// Corners given in any order are put in order first.
TRect DrawRectangle(Bitmap& bitmap, TRect rect, const PenStroke& pen, Pixel brush);

TRect FillRect(PixelRows rows, TRect rect, Pixel color);

}  // namespace core
