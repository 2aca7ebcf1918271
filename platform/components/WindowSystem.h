#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Color.h"
#include "system/Strings.h"
#include "system/Types.h"

class TButton;
class TCustomForm;
class TRadioGroup;
class TTimer;

// What the component model asks of the window system. Each windowed control has a window of
// its own there; the window system hands what happens to it (input, a click, a paint, a tick)
// back to the control. Rectangles are in the parent's client pixels.

// The window behind a windowed control.
class NativeControl {
public:
    virtual ~NativeControl() = default;

    // Puts the window inside `parent`'s at `bounds` and shows it; a null parent takes it out.
    virtual void PlaceIn(NativeControl* parent, TRect bounds) = 0;
    virtual void SetBounds(TRect bounds) = 0;
    // Over its siblings.
    virtual void BringToFront() = 0;
    // Asks for the part of the client area to be painted again.
    virtual void Invalidate(TRect clientRect) = 0;
    virtual void SetFocus() = 0;
    // Tab goes from this window to `next`, and Shift+Tab back.
    virtual void SetTabSuccessor(NativeControl& next) = 0;
};

// The top-level window of a form. Its client area is the form's; the window system hands its
// input, its size and its paints to the form.
class NativeForm : public NativeControl {
public:
    // Shown in the title bar; on the screen no more often than it shows frames.
    virtual void SetTitle(const String& title) = 0;
    virtual std::int32_t ClientWidth() const = 0;
    virtual std::int32_t ClientHeight() const = 0;
    virtual void ResizeClient(std::int32_t width, std::int32_t height) = 0;
    // The frame's top-left corner on the screen.
    virtual void MoveFrame(std::int32_t left, std::int32_t top) = 0;
    // How much wider and higher the frame is than the client area.
    virtual std::pair<std::int32_t, std::int32_t> FrameExtent() const = 0;
    // 1 normal, 3 maximized, 2, 6 or 7 minimized.
    virtual void Show(int showCommand) = 0;
    virtual TPoint ScreenToClient(TPoint screen) const = 0;
    // The font of the form and its controls: `pixelHeight` 0 leaves the size to the desktop.
    virtual void SetFont(const String& name, std::int32_t pixelHeight) = 0;
};

class NativeButton : public NativeControl {
public:
    virtual void SetText(const String& text) = 0;
};

// A framed group of radio items, of which one is checked at most.
class NativeRadioGroup : public NativeControl {
public:
    virtual void SetTitle(const String& title) = 0;
    // New items, none checked, placed nowhere and hidden until ShowItems.
    virtual void SetItems(const std::vector<String>& items) = 0;
    virtual void ShowItems() = 0;
    // -1 for none.
    virtual std::int32_t Checked() const = 0;
    virtual void Check(std::int32_t index) = 0;
    // The height the group's font gives an item; unknown until the window system can tell it
    // cheaply, and then it asks the group to lay its items out again.
    virtual std::optional<std::int32_t> ItemHeight(std::size_t index) const = 0;
    virtual void SetItemBounds(std::size_t index, TRect bounds) = 0;
    // Whether Tab stops at the item, and which item takes the focus given to the group.
    virtual void SetItemTabStop(std::size_t index, bool stop) = 0;
    virtual void SetFocusItem(std::optional<std::size_t> index) = 0;
};

// Ticks its timer on the GUI thread.
class NativeTimer {
public:
    virtual ~NativeTimer() = default;
    // Every `ms` milliseconds from now; false when the system gives no timer.
    virtual bool Start(std::uint32_t ms) = 0;
    virtual void Stop() = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual std::unique_ptr<NativeForm> MakeFormWindow(TCustomForm& form) = 0;
    virtual std::unique_ptr<NativeButton> MakeButton(TButton& button) = 0;
    virtual std::unique_ptr<NativeRadioGroup> MakeRadioGroup(TRadioGroup& group) = 0;
    virtual std::unique_ptr<NativeTimer> MakeTimer(TTimer& timer) = 0;

    // The desktop's colour for a system colour (clBtnFace, clWindowText).
    virtual core::Pixel SystemColor(TColor color) const = 0;
    // The pointer on the screen, in screen pixels; false when it cannot be told.
    virtual bool PointerPosition(TPoint* point) const = 0;
};

// The window system the components are made in; set by the process's start-up before the
// first component is made, and left to it.
void SetWindowSystem(WindowSystem* windowSystem);
WindowSystem& CurrentWindowSystem();
