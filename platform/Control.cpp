/*
 * Links controls into a tree of parents and keeps the native widgets in step with it. SetParent
 * drives both sides of a link: the old parent drops the control, then the new one takes it in. A
 * windowed child may have a widget of its own, which is reparented, moved and raised; a graphic
 * one is drawn on its parent, so a change to it becomes a repaint of the parent's area.
 */
#include "Control.h"

#include <QPoint>
#include <algorithm>

#include "DesignReader.h"
#include "qt/Native.h"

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
    // GetCaptureControl would otherwise hand out a pointer to a destroyed control.
    if (captureControl == this) captureControl = nullptr;
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent_ == parent) return;
    if (parent_) parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_) parent_->InsertControl(this);
}

void TControl::AdjustSize(std::int32_t&, std::int32_t&) const {}

void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
    // Only a real change of place or size lets the control bend the size.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    AdjustSize(width, height);
    // Compared again because AdjustSize may have bent the request back to the present size: an
    // auto-sized 32 by 32 image asked to become 50 by 50 in the same place stops here, with
    // nothing to repaint.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    TRect before = BoundsRect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The old area is repainted to uncover what lay beneath, the new one to show the control
    // there.
    if (parent_ && !IsWindowed()) {
        parent_->InvalidateRect(before);
        parent_->InvalidateRect(BoundsRect());
    }
    BoundsChanged();
}

// The parents take off their offsets first, then this control its own. If the parent turns a
// screen point into 15, 25 and this control stands at 10, 20, the result is 5, 5.
TPoint TControl::ScreenToClient(TPoint screen) const {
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

bool TControl::ReadProperty(const DesignProperty& property, DesignReader& reader) {
    const String& name = property.name;
    const DesignValue& value = property.value;
    // The comma assigns first and then returns true. A value of the wrong kind throws out of the
    // reader before the property is touched.
    if (name == "Left") return SetLeft(reader.Integer(value)), true;
    if (name == "Top") return SetTop(reader.Integer(value)), true;
    if (name == "Width") return SetWidth(reader.Integer(value)), true;
    if (name == "Height") return SetHeight(reader.Integer(value)), true;
    if (name == "Anchors") return Anchors = reader.Anchors(value), true;
    if (name == "OnMouseDown") return OnMouseDown = reader.Event<TMouseEvent>(value), true;
    if (name == "OnMouseMove") return OnMouseMove = reader.Event<TMouseMoveEvent>(value), true;
    if (name == "OnMouseUp") return OnMouseUp = reader.Event<TMouseEvent>(value), true;
    return TComponent::ReadProperty(property, reader);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Must happen here and not be left to the base destructor: RemoveControl reaches for native_,
    // which is gone by then. The base's own call finds no parent and does nothing.
    SetParent(nullptr);
    // Children leave before the window that holds theirs goes.
    while (!graphicControls_.empty()) graphicControls_.back()->SetParent(nullptr);
    while (!winControls_.empty()) winControls_.back()->SetParent(nullptr);
    DestroyNative();
}

void TWinControl::SetNative(std::unique_ptr<Native> native) {
    native_ = std::move(native);
}
void TWinControl::DestroyNative() {
    native_.reset();
}

void TWinControl::InsertControl(TControl* control) {
    if (control->IsWindowed()) {
        auto* child = static_cast<TWinControl*>(control);
        winControls_.push_back(child);
        // With a widget missing on either side, the child is only entered in the list.
        if (child->native_ && native_) {
            child->native_->widget->setParent(native_->widget.get());
            child->native_->widget->setGeometry(ToQRect(child->BoundsRect()));
            // Qt hides a widget when its parent is set, so it has to be shown again.
            child->native_->widget->show();
        }
    } else {
        graphicControls_.push_back(static_cast<TGraphicControl*>(control));
        InvalidateRect(control->BoundsRect());
    }
}

void TWinControl::RemoveControl(TControl* control) {
    if (control->IsWindowed()) {
        auto* child = static_cast<TWinControl*>(control);
        std::erase(winControls_, child);
        // A Qt widget deletes its child widgets along with itself, so the child's widget is
        // detached before this one can take it down.
        if (child->native_) child->native_->widget->setParent(nullptr);
    } else {
        std::erase(graphicControls_, static_cast<TGraphicControl*>(control));
        InvalidateRect(control->BoundsRect());
    }
}

void TWinControl::MoveToFront(TControl* control) {
    if (control->IsWindowed()) {
        auto* child = static_cast<TWinControl*>(control);
        // Qt keeps the stacking of widgets, so winControls_ stays in order of insertion. Graphic
        // controls have no such help: the end of their list is the front.
        if (child->native_) child->native_->widget->raise();
        return;
    }
    auto* graphic = static_cast<TGraphicControl*>(control);
    std::erase(graphicControls_, graphic);
    graphicControls_.push_back(graphic);
}

void TWinControl::InvalidateRect(TRect clientRect) {
    if (native_ && !clientRect.IsEmpty()) native_->widget->update(ToQRect(clientRect));
}

void TWinControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    TControl::SetBounds(left, top, width, height);
    // Takes the bounds as stored, not the arguments, since AdjustSize may have changed the size on
    // the way.
    if (native_ && GetParent()) native_->widget->setGeometry(ToQRect(BoundsRect()));
}

bool TWinControl::ReadProperty(const DesignProperty& property, DesignReader& reader) {
    if (property.name == "TabOrder") return TabOrder = reader.Integer(property.value), true;
    return TControl::ReadProperty(property, reader);
}
