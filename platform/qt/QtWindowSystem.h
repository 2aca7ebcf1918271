#pragma once

#include "components/WindowSystem.h"

// The component model's windows as Qt widgets, its timers as kernel timers, its system colours
// from the desktop's palette.
class QtWindowSystem final : public WindowSystem {
public:
    std::unique_ptr<NativeForm> MakeFormWindow(TCustomForm& form) override;
    std::unique_ptr<NativeButton> MakeButton(TButton& button) override;
    std::unique_ptr<NativeRadioGroup> MakeRadioGroup(TRadioGroup& group) override;
    std::unique_ptr<NativeTimer> MakeTimer(TTimer& timer) override;
    core::Pixel SystemColor(TColor color) const override;
    bool PointerPosition(TPoint* point) const override;
};
