/*
 * Gives controls their place, parent and mouse events. SetParent has the old parent remove the
 * control and the new one insert it; a parent keeps windowed and graphic children in separate
 * lists, and either re-places the child's native window or repaints the area it covers. Position
 * and size setters all end in the virtual SetBounds. One pointer, shared by all controls, holds
 * the mouse capture.
 */
#include "components/Control.h"

#include <algorithm>

#include "design/PropertyTable.h"

namespace {
TControl* captureControl = nullptr;
}

TControl* GetCaptureControl() {
    return captureControl;
}
void SetCaptureControl(TControl* control) {
    captureControl = control;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    // Otherwise the next mouse event would go to a destroyed control.
    if (captureControl == this) captureControl = nullptr;
    // Has nothing left to do for graphic and windowed controls: their own destructors leave the
    // parent earlier, while IsWindowed still answers for their class and RemoveControl picks the
    // right list.
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    // Setting the same parent again must not move the control to the end of its parent's list.
    if (parent_ == parent) return;
    if (parent_) parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_) parent_->InsertControl(this);
}

void TControl::AdjustSize(std::int32_t&, std::int32_t&) const {}

void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
    // Every write lets the control bend the size, one that changes nothing too: an auto-sized
    // image without a picture shrinks to nothing at the first write of its place.
    AdjustSize(width, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // A control without a window is drawn by its parent, so both the area it leaves and the one it
    // takes need repainting. Windowed controls are moved by TWinControl::SetBounds instead.
    TRect before = BoundsRect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (parent_ && !IsWindowed()) {
        parent_->InvalidateRect(before);
        parent_->InvalidateRect(BoundsRect());
    }
    BoundsChanged();
}

TPoint TControl::ScreenToClient(TPoint screen) const {
    // Climbs the parents until one overrides this, as a form does. If the parent maps the point to
    // 100,80, a control at 30,20 answers 70,60.
    TPoint origin = parent_ ? parent_->ScreenToClient(screen) : screen;
    return {origin.X - left_, origin.Y - top_};
}

void TControl::BringToFront() {
    if (!parent_) return;
    parent_->MoveToFront(this);
    Invalidate();
}

void TControl::Invalidate() {
    if (parent_) parent_->InvalidateRect(BoundsRect());
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

namespace {
TAnchors AnchorsOf(const DesignValueReader& values, const core::DesignValue& value) {
    // In the order of their flags, akLeft first.
    return static_cast<TAnchors>(values.Set(value, {"akLeft", "akTop", "akRight", "akBottom"}));
}
}  // namespace

const PropertyTable& TControl::StoredProperties() const {
    using V = DesignValueReader;
    // Built once, at the first call, and linked to the base class's table. The qualified call
    // matters: an unqualified one would dispatch back to the override of the object's own class.
    static const PropertyTable table(
        &TComponent::StoredProperties(),
        {
            Stored<&V::Integer, &TControl::SetLeft>("Left"),
            Stored<&V::Integer, &TControl::SetTop>("Top"),
            Stored<&V::Integer, &TControl::SetWidth>("Width"),
            Stored<&V::Integer, &TControl::SetHeight>("Height"),
            Stored<&AnchorsOf, &TControl::Anchors>("Anchors"),
            Stored<&V::Event<TMouseEvent>, &TControl::OnMouseDown>("OnMouseDown"),
            Stored<&V::Event<TMouseMoveEvent>, &TControl::OnMouseMove>("OnMouseMove"),
            Stored<&V::Event<TMouseEvent>, &TControl::OnMouseUp>("OnMouseUp"),
        });
    return table;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Leaves the parent first, while this is still a windowed control. Each loop below ends
    // because SetParent(nullptr) makes RemoveControl erase the child from the list being emptied.
    SetParent(nullptr);
    // Children leave before the window that holds theirs goes.
    while (!graphicControls_.empty()) graphicControls_.back()->SetParent(nullptr);
    while (!winControls_.empty()) winControls_.back()->SetParent(nullptr);
    // Does nothing for a form, which has already destroyed its window by now.
    DestroyNative();
}

void TWinControl::SetNative(std::unique_ptr<NativeControl> native) {
    native_ = std::move(native);
}
void TWinControl::DestroyNative() {
    native_.reset();
}

void TWinControl::InsertControl(TControl* control) {
    if (control->IsWindowed()) {
        auto* child = static_cast<TWinControl*>(control);
        winControls_.push_back(child);
        // The child's current bounds go along, so bounds set before it had a parent take effect
        // here.
        if (child->native_ && native_) child->native_->PlaceIn(native_.get(), child->BoundsRect());
    } else {
        graphicControls_.push_back(static_cast<TGraphicControl*>(control));
        InvalidateRect(control->BoundsRect());
    }
}

void TWinControl::RemoveControl(TControl* control) {
    if (control->IsWindowed()) {
        auto* child = static_cast<TWinControl*>(control);
        std::erase(winControls_, child);
        if (child->native_) child->native_->PlaceIn(nullptr, child->BoundsRect());
    } else {
        std::erase(graphicControls_, static_cast<TGraphicControl*>(control));
        InvalidateRect(control->BoundsRect());
    }
}

void TWinControl::MoveToFront(TControl* control) {
    if (control->IsWindowed()) {
        auto* child = static_cast<TWinControl*>(control);
        if (child->native_) child->native_->BringToFront();
        return;
    }
    // The last graphic child is painted on top, so moving to the front means moving to the end of
    // the list. Windowed children keep their list order, since the window system does their
    // stacking.
    auto* graphic = static_cast<TGraphicControl*>(control);
    std::erase(graphicControls_, graphic);
    graphicControls_.push_back(graphic);
}

void TWinControl::InvalidateRect(TRect clientRect) {
    // Without a window there is nothing to repaint, so calls that come after DestroyNative do no
    // harm.
    if (native_ && !clientRect.IsEmpty()) native_->Invalidate(clientRect);
}

void TWinControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    TControl::SetBounds(left, top, width, height);
    // A window without a parent is left alone; InsertControl hands it the bounds later.
    if (native_ && GetParent()) native_->SetBounds(BoundsRect());
}

const PropertyTable& TWinControl::StoredProperties() const {
    static const PropertyTable table(
        &TControl::StoredProperties(),
        {Stored<&DesignValueReader::Integer, &TWinControl::TabOrder>("TabOrder")});
    return table;
}
