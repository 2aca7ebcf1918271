#include "FakeWindowSystem.h"

#include "components/Button.h"
#include "components/Form.h"
#include "components/RadioGroup.h"
#include "components/Timer.h"

void FakeForm::ResizeClient(std::int32_t width, std::int32_t height) {
    // An unchanged size ends here without telling the form. A new one is stored first, so the form
    // already reads it during ClientResized.
    if (width == Width && height == Height) return;
    Width = width;
    Height = height;
    form_.ClientResized(width, height);
}

void FakeRadioGroup::SetItems(const std::vector<String>& items) {
    Items.clear();
    for (const String& text : items) Items.push_back({text, {}, false, false});
    checked = -1;
}

void FakeRadioGroup::ShowItems() {
    for (Item& item : Items) item.shown = true;
}

bool FakeTimer::Start(std::uint32_t ms) {
    ++Starts;
    // With no timers left the request is still counted and its interval noted, but Start returns
    // false.
    Running = Fake().TimersLeft;
    Interval = ms;
    return Running;
}

std::unique_ptr<NativeForm> FakeWindowSystem::MakeFormWindow(TCustomForm& form) {
    return std::make_unique<FakeForm>(form);
}

std::unique_ptr<NativeButton> FakeWindowSystem::MakeButton(TButton&) {
    return std::make_unique<FakeButton>();
}

std::unique_ptr<NativeRadioGroup> FakeWindowSystem::MakeRadioGroup(TRadioGroup&) {
    return std::make_unique<FakeRadioGroup>();
}

std::unique_ptr<NativeTimer> FakeWindowSystem::MakeTimer(TTimer& timer) {
    auto made = std::make_unique<FakeTimer>();
    // The map only observes: the caller owns the timer, and the pointer is good no longer than
    // that timer lives.
    Timers[&timer] = made.get();
    return made;
}

// Grey as a button's face, black as its text.
core::Pixel FakeWindowSystem::SystemColor(TColor color) const {
    return color == clBtnFace ? core::MakePixel(239, 239, 239) : core::MakePixel(0, 0, 0);
}

bool FakeWindowSystem::PointerPosition(TPoint* point) const {
    if (!Pointer) return false;
    *point = *Pointer;
    return true;
}

FakeForm& FakeOf(TCustomForm* form) {
    return dynamic_cast<FakeForm&>(*form->Window());
}
FakeButton& FakeOf(TButton* button) {
    return dynamic_cast<FakeButton&>(*button->Native());
}
FakeRadioGroup& FakeOf(TRadioGroup* group) {
    return dynamic_cast<FakeRadioGroup&>(*group->Native());
}
FakeTimer& FakeOf(TTimer* timer) {
    // Throws std::out_of_range for a component that never had a timer made here.
    return *Fake().Timers.at(timer);
}
