/*
 * Answers the component model's requests with Qt objects: each Make method builds the native side
 * around the component passed in and gives the caller sole ownership. System colours are read from
 * the application's palette at each call, so nothing is cached here.
 */
#include "qt/QtWindowSystem.h"

#include <QGuiApplication>
#include <QPalette>

#include "qt/ButtonWidget.h"
#include "qt/FormWindow.h"
#include "qt/KernelTimer.h"
#include "qt/PointerPosition.h"
#include "qt/RadioGroupWidget.h"

std::unique_ptr<NativeForm> QtWindowSystem::MakeFormWindow(TCustomForm& form) {
    return std::make_unique<FormWindow>(form);
}

std::unique_ptr<NativeButton> QtWindowSystem::MakeButton(TButton& button) {
    return std::make_unique<ButtonWidget>(button);
}

std::unique_ptr<NativeRadioGroup> QtWindowSystem::MakeRadioGroup(TRadioGroup& group) {
    return std::make_unique<RadioGroupWidget>(group);
}

std::unique_ptr<NativeTimer> QtWindowSystem::MakeTimer(TTimer& timer) {
    return std::make_unique<KernelTimer>(timer);
}

core::Pixel QtWindowSystem::SystemColor(TColor color) const {
    constexpr std::uint32_t kWindowText = 8;
    constexpr std::uint32_t kBtnFace = 15;
    const QPalette palette = QGuiApplication::palette();
    QColor system;
    // Only the low byte picks the colour, so flag bits above it make no difference. Index 8 gives
    // the window text, 15 the button face, and other indices fall back to the window background.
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

bool QtWindowSystem::PointerPosition(TPoint* point) const {
    // The leading :: reaches the free function; without it the method would call itself.
    return ::PointerPosition(point);
}
