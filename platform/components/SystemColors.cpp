/*
 * Resolves a colour to a pixel, consulting the window system only for system colours.
 */
#include "components/SystemColors.h"

#include "components/WindowSystem.h"

core::Pixel ScreenPixel(TColor color) {
    if (!core::IsSystemColor(color)) return core::RgbPixel(color);
    return CurrentWindowSystem().SystemColor(color);
}
