#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "components/Component.h"
#include "components/WindowSystem.h"
#include "system/Types.h"

namespace core {
struct Layer;
}
class TWinControl;

enum TAnchorKind : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = std::uint8_t;

// Anything with a place on a form. Positions are in the parent's client pixels.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    std::int32_t GetLeft() const { return left_; }
    std::int32_t GetTop() const { return top_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    void SetLeft(std::int32_t v) { SetBounds(v, top_, width_, height_); }
    void SetTop(std::int32_t v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(std::int32_t v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(std::int32_t v) { SetBounds(left_, top_, width_, v); }

    Property<TControl, std::int32_t, &TControl::GetLeft, &TControl::SetLeft> Left{this};
    Property<TControl, std::int32_t, &TControl::GetTop, &TControl::SetTop> Top{this};
    Property<TControl, std::int32_t, &TControl::GetWidth, &TControl::SetWidth> Width{this};
    Property<TControl, std::int32_t, &TControl::GetHeight, &TControl::SetHeight> Height{this};

    TAnchors Anchors = akLeft | akTop;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    TWinControl* GetParent() const { return parent_; }
    void SetParent(TWinControl* parent);
    Property<TControl, TWinControl*, &TControl::GetParent, &TControl::SetParent> Parent{this};

    virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height);
    TRect BoundsRect() const { return TRect(left_, top_, left_ + width_, top_ + height_); }

    // Screen pixels to this control's client pixels.
    virtual TPoint ScreenToClient(TPoint screen) const;

    // Puts the control last in its parent's painting and input order, over its siblings.
    void BringToFront();
    void Invalidate();

    virtual bool IsWindowed() const { return false; }

    // Called by the parent's mouse routing, in the control's own coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    const PropertyTable& StoredProperties() const override;

protected:
    // Lets a subclass bend a requested size, as an automatically sized image does.
    virtual void AdjustSize(std::int32_t& width, std::int32_t& height) const;
    virtual void BoundsChanged() {}

private:
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    TWinControl* parent_ = nullptr;
};

// A control without a window of its own: its parent paints it and routes the mouse to it.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    // Leaves the parent while still a graphic control: from ~TControl on it no longer is one.
    ~TGraphicControl() override { SetParent(nullptr); }

    // What the control shows in its parent's client area, asked afresh for each repaint that
    // meets its bounds.
    virtual core::Layer LayerToPaint() const = 0;
};

// A control with a window of its own, lying above every graphic control of its parent.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }

    std::int32_t TabOrder = -1;

    // Graphic children in painting order: first painted first, the last on top.
    const std::vector<TGraphicControl*>& GraphicControls() const { return graphicControls_; }
    const std::vector<TWinControl*>& WinControls() const { return winControls_; }

    virtual void InvalidateRect(TRect clientRect);
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height) override;
    const PropertyTable& StoredProperties() const override;

    // The control's window in the window system.
    NativeControl* Native() const { return native_.get(); }

protected:
    void SetNative(std::unique_ptr<NativeControl> native);
    void DestroyNative();

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void MoveToFront(TControl* control);

    std::vector<TGraphicControl*> graphicControls_;
    std::vector<TWinControl*> winControls_;
    std::unique_ptr<NativeControl> native_;
};

// The control that holds the mouse capture, if any: it receives every mouse event until the
// left button that started it goes up.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
