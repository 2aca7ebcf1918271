#include "components/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
constexpr std::uint32_t kWindowText = 8;
constexpr std::uint32_t kBtnFace = 15;
}  // namespace

core::Pixel ScreenPixel(TColor color) {
    if (!core::IsSystemColor(color)) return core::RgbPixel(color);
    const QPalette palette = QGuiApplication::palette();
    QColor system;
    switch (static_cast<std::uint32_t>(color) & 0xFF) {
        case kWindowText:
            system = palette.color(QPalette::WindowText);
            break;
        case kBtnFace:
            system = palette.color(QPalette::Button);
            break;
        default:
            system = palette.color(QPalette::Window);
    }
    return core::MakePixel(static_cast<std::uint8_t>(system.red()),
                           static_cast<std::uint8_t>(system.green()),
                           static_cast<std::uint8_t>(system.blue()));
}
