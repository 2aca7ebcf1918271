#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "components/WindowSystem.h"

namespace core {
// A rectangle in a failed check, by its sides rather than its bytes.
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
}  // namespace core

// A window system with no windows: what the component model asks of it is noted, so that the
// model's own rules (routing, capture, anchors, properties, layout) can be checked without a
// display or a toolkit.

// What every windowed control's window was asked.
struct ControlNotes {
    NativeControl* Parent = nullptr;
    TRect Bounds;
    std::vector<TRect> Invalidated;
    bool Focused = false;
    NativeControl* TabSuccessor = nullptr;
};

template <class Interface>
class FakeControl : public Interface, public ControlNotes {
public:
    void PlaceIn(NativeControl* parent, TRect bounds) override {
        Parent = parent;
        Bounds = bounds;
    }
    void SetBounds(TRect bounds) override { Bounds = bounds; }
    void BringToFront() override {}
    void Invalidate(TRect clientRect) override { Invalidated.push_back(clientRect); }
    void SetFocus() override { Focused = true; }
    void SetTabSuccessor(NativeControl& next) override { TabSuccessor = &next; }
};

// Tells the form of every change of its size at once, as a window on the screen does.
class FakeForm final : public FakeControl<NativeForm> {
public:
    void SetTitle(const String& title) override { Title = title; }
    std::int32_t ClientWidth() const override { return Width; }
    std::int32_t ClientHeight() const override { return Height; }
    void ResizeClient(std::int32_t width, std::int32_t height) override;
    void MoveFrame(std::int32_t left, std::int32_t top) override { Origin = {left, top}; }
    std::pair<std::int32_t, std::int32_t> FrameExtent() const override { return {0, 0}; }
    void Show(int showCommand) override { ShownAs = showCommand; }
    TPoint ScreenToClient(TPoint screen) const override {
        return {screen.X - Origin.X, screen.Y - Origin.Y};
    }
    void SetFont(const String& name, std::int32_t pixelHeight) override {
        FontName = name;
        FontHeight = pixelHeight;
    }

    explicit FakeForm(TCustomForm& form) : form_(form) {}

    String Title;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    TPoint Origin;  // of the client area on the screen
    int ShownAs = 0;
    String FontName;
    std::int32_t FontHeight = 0;

private:
    TCustomForm& form_;
};

class FakeButton final : public FakeControl<NativeButton> {
public:
    void SetText(const String& text) override { Text = text; }
    String Text;
};

class FakeRadioGroup final : public FakeControl<NativeRadioGroup> {
public:
    struct Item {
        String text;
        TRect bounds;
        bool tabStop = false;
        bool shown = false;
    };

    void SetTitle(const String& title) override { Title = title; }
    void SetItems(const std::vector<String>& items) override;
    void ShowItems() override;
    std::int32_t Checked() const override { return checked; }
    void Check(std::int32_t index) override { checked = index; }
    std::optional<std::int32_t> ItemHeight(std::size_t) const override { return itemHeight; }
    void SetItemBounds(std::size_t index, TRect bounds) override {
        Items.at(index).bounds = bounds;
    }
    void SetItemTabStop(std::size_t index, bool stop) override { Items.at(index).tabStop = stop; }
    void SetFocusItem(std::optional<std::size_t> index) override { FocusItem = index; }

    String Title;
    std::vector<Item> Items;
    std::int32_t checked = -1;
    std::optional<std::int32_t> itemHeight;  // unknown, as before the first turn of a loop
    std::optional<std::size_t> FocusItem;
};

class FakeTimer final : public NativeTimer {
public:
    bool Start(std::uint32_t ms) override;
    void Stop() override { Running = false; }

    bool Running = false;
    std::uint32_t Interval = 0;
    int Starts = 0;
};

class FakeWindowSystem final : public WindowSystem {
public:
    std::unique_ptr<NativeForm> MakeFormWindow(TCustomForm& form) override;
    std::unique_ptr<NativeButton> MakeButton(TButton& button) override;
    std::unique_ptr<NativeRadioGroup> MakeRadioGroup(TRadioGroup& group) override;
    std::unique_ptr<NativeTimer> MakeTimer(TTimer& timer) override;
    core::Pixel SystemColor(TColor color) const override;
    bool PointerPosition(TPoint* point) const override;

    // Where the pointer is on the screen.
    std::optional<TPoint> Pointer;
    // Whether the system has timers left to give.
    bool TimersLeft = true;
    // The timer made for each component.
    std::map<const TTimer*, FakeTimer*> Timers;
};

FakeWindowSystem& Fake();

// The fakes behind a form and its controls.
FakeForm& FakeOf(TCustomForm* form);
FakeButton& FakeOf(TButton* button);
FakeRadioGroup& FakeOf(TRadioGroup* group);
FakeTimer& FakeOf(TTimer* timer);
