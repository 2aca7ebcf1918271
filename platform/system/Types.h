#pragma once

#include "core/Color.h"
#include "core/Geometry.h"

// The points, rectangles and colours of the pixel core are those of the component layer and of
// the programs written against it.
using core::TColor;
using core::TPoint;
using core::TRect;

using core::clBlack;
using core::clBlue;
using core::clBtnFace;
using core::clGreen;
using core::clWhite;
using core::clWindowText;
