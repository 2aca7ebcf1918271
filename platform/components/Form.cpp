/*
 * Runs a top-level window: the constructor makes the native window, reads the stored design into
 * the form and finishes in Loaded, which sets the font, applies the anchors and links the tab
 * order. Afterwards the window calls in: mouse events go to the capturing control or the topmost
 * graphic control under the pointer, size changes move the anchored controls, and repaints gather
 * layers from the graphic controls and compose them. window_ is a plain pointer to the object that
 * native_ owns, so it is valid only until DestroyNative.
 */
#include "components/Form.h"

#include <algorithm>

#include "components/FormReader.h"
#include "components/SystemColors.h"
#include "core/Composite.h"
#include "design/PropertyTable.h"

const PropertyTable& TScrollingWinControl::StoredProperties() const {
    static const PropertyTable table(&TWinControl::StoredProperties(),
                                     {Checked<&DesignValueReader::Boolean>("AutoScroll")});
    return table;
}

TCustomForm::TCustomForm(TComponent* owner, const char* className, const TPublishedMethods& methods)
    : TScrollingWinControl(owner) {
    auto window = CurrentWindowSystem().MakeFormWindow(*this);
    window_ = window.get();
    SetNative(std::move(window));
    window_->ResizeClient(0, 0);
    try {
        // Virtual calls made while this constructor runs stop at TCustomForm; overrides in a
        // subclass are not reached yet.
        ReadFormDesign(*this, className, methods);
        Loaded();
    } catch (...) {
        // A constructor that throws never gets its own destructor run, so the components are freed
        // here, while the form's members and window still exist.
        DestroyComponents();
        throw;
    }
}

TCustomForm::~TCustomForm() {
    // Runs first, so the handler still finds the components and the window in place.
    if (OnDestroy) OnDestroy(this);
    // The components' windows live inside the form's window: they go first.
    DestroyComponents();
    // The window was made with a reference to this form, so it goes before the form's members do;
    // left to the base destructor, it would outlive them.
    DestroyNative();
}

void TCustomForm::SetCaption(String caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    window_->SetTitle(caption_);
}

std::int32_t TCustomForm::GetClientWidth() const {
    return window_->ClientWidth();
}
std::int32_t TCustomForm::GetClientHeight() const {
    return window_->ClientHeight();
}
void TCustomForm::SetClientWidth(std::int32_t width) {
    window_->ResizeClient(width, window_->ClientHeight());
}
void TCustomForm::SetClientHeight(std::int32_t height) {
    window_->ResizeClient(window_->ClientWidth(), height);
}

TPoint TCustomForm::ScreenToClient(TPoint screen) const {
    // Ends the climb through the parents that TControl::ScreenToClient makes.
    return window_->ScreenToClient(screen);
}

void TCustomForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    // Compared before the base call overwrites the stored size.
    bool resized = width != GetWidth() || height != GetHeight();
    TControl::SetBounds(left, top, width, height);
    // The position is the outer frame's; the size is the window's, frame and all.
    window_->MoveFrame(left, top);
    if (!resized) return;
    auto [frameWidth, frameHeight] = window_->FrameExtent();
    // With a frame 16 wide, a width of 300 gives a client width of 284, and a width of 10 gives 0
    // rather than a negative one.
    window_->ResizeClient(std::max(0, width - frameWidth), std::max(0, height - frameHeight));
}

void TCustomForm::Show(int showCommand) {
    window_->Show(showCommand);
}

TGraphicControl* TCustomForm::ControlAtPos(TPoint at) const {
    // Outside the client area nothing is hit, even where a control reaches past the edge.
    if (!TRect(0, 0, GetClientWidth(), GetClientHeight()).Contains(at)) return nullptr;
    // Windowed children lie above all graphic ones, so a point over one of them reaches no graphic
    // control.
    for (TWinControl* child : WinControls())
        if (child->BoundsRect().Contains(at)) return nullptr;
    const auto& controls = GraphicControls();
    // Searched from the back, because the control painted last is the one seen on top.
    auto it = std::find_if(controls.rbegin(), controls.rend(),
                           [&](TGraphicControl* c) { return c->BoundsRect().Contains(at); });
    return it == controls.rend() ? nullptr : *it;
}

void TCustomForm::DispatchMouseDown(TMouseButton button, TShiftState shift, TPoint at) {
    TControl* target = GetCaptureControl();
    if (!target) {
        target = ControlAtPos(at);
        if (!target) return;
        // Only the left button starts a capture. It is set before the handler runs, so the handler
        // can release or replace it.
        if (button == mbLeft) SetCaptureControl(target);
    }
    target->MouseDown(button, shift, at.X - target->GetLeft(), at.Y - target->GetTop());
}

void TCustomForm::DispatchMouseMove(TShiftState shift, TPoint at) {
    TControl* target = GetCaptureControl();
    if (!target) target = ControlAtPos(at);
    // A captured control also hears of moves outside its bounds: at left 50, a pointer at x 30
    // arrives as -20.
    if (target) target->MouseMove(shift, at.X - target->GetLeft(), at.Y - target->GetTop());
}

void TCustomForm::DispatchMouseUp(TMouseButton button, TShiftState shift, TPoint at) {
    TControl* target = GetCaptureControl();
    // Released before the handler runs, so a capture that the handler sets survives. `target`
    // still names the old holder, which therefore gets this last event.
    if (target && button == mbLeft) SetCaptureControl(nullptr);
    if (!target) target = ControlAtPos(at);
    if (target) target->MouseUp(button, shift, at.X - target->GetLeft(), at.Y - target->GetTop());
}

void TCustomForm::ClientResized(std::int32_t width, std::int32_t height) {
    // Only the change since the last call counts, so the stored size must be updated after each
    // one.
    ApplyAnchors(width - anchoredWidth_, height - anchoredHeight_);
    anchoredWidth_ = width;
    anchoredHeight_ = height;
}

void TCustomForm::ApplyAnchors(std::int32_t dw, std::int32_t dh) {
    if (dw == 0 && dh == 0) return;
    auto follow = [](TAnchors anchors, TAnchorKind near, TAnchorKind far, std::int32_t delta,
                     std::int32_t& pos, std::int32_t& size) {
        // With delta 20, a control tied to both edges grows by 20, one tied to the far edge only
        // moves by 20, and one not tied to the far edge keeps its place and size on this axis.
        if (!(anchors & far)) return;
        if (anchors & near)
            size += delta;
        else
            pos += delta;
    };
    auto move = [&](TControl* control) {
        // A control held at the left and top only is not touched at all: a write, even of the
        // same bounds, would let an auto-sized image take its picture's size.
        if (!(control->Anchors & (akRight | akBottom))) return;
        std::int32_t left = control->GetLeft(), top = control->GetTop();
        std::int32_t width = control->GetWidth(), height = control->GetHeight();
        follow(control->Anchors, akLeft, akRight, dw, left, width);
        follow(control->Anchors, akTop, akBottom, dh, top, height);
        control->SetBounds(left, top, width, height);
    };
    // Loops over copies, as SetBounds runs virtual code that might change the form's lists.
    for (TGraphicControl* control : std::vector(GraphicControls())) move(control);
    for (TWinControl* control : std::vector(WinControls())) move(control);
}

void TCustomForm::PaintClientArea(core::PixelRows frame, TRect clip) {
    // Controls paint only inside their bounds: one that misses the clip is left out, and is
    // not asked what it shows.
    clip = core::Intersect(clip, frame.Bounds());
    layers_.clear();
    for (TGraphicControl* control : GraphicControls())
        if (!core::Intersect(control->BoundsRect(), clip).IsEmpty())
            layers_.push_back(control->LayerToPaint());
    core::ComposeLayers(frame, clip, ScreenPixel(Color), layers_);
}

void TCustomForm::CloseRequested() {
    if (OnClose) OnClose(this);
}

void TCustomForm::Loaded() {
    // A negative height is passed on as its size, so -11 becomes 11; zero or a positive height is
    // passed as 0.
    window_->SetFont(font_.Name, font_.Height < 0 ? -font_.Height : 0);

    // Anchored controls keep the distances they had in the designed client area.
    auto [designWidth, designHeight] =
        designSize_.value_or(std::pair(GetClientWidth(), GetClientHeight()));
    // Starting from the designed size makes the call below apply the whole difference: designed
    // 400 wide and now 500, right-anchored controls follow by 100. Without a DesignSize the
    // difference is zero.
    anchoredWidth_ = designWidth;
    anchoredHeight_ = designHeight;
    ClientResized(GetClientWidth(), GetClientHeight());

    // Sorts a copy, leaving the form's own list in its order. The sort is stable, so controls with
    // equal TabOrder, such as the default -1, keep the order in which they were inserted.
    std::vector<TWinControl*> tabbed = WinControls();
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder < b->TabOrder; });
    // Links each control to the next: tab orders 2, 0, 1 give the chain 0, 1, 2. The native
    // pointers are used unchecked, so each windowed child must have its window by now.
    for (std::size_t i = 1; i < tabbed.size(); ++i)
        tabbed[i - 1]->Native()->SetTabSuccessor(*tabbed[i]->Native());
    if (!tabbed.empty()) tabbed.front()->Native()->SetFocus();
}

namespace {

// The character sets that draw the design's text as this layer does.
String Charset(const DesignValueReader& values, const core::DesignValue& value) {
    return values.Identifier(value, {"DEFAULT_CHARSET", "ANSI_CHARSET"});
}
// Only the regular style: this layer draws no other.
std::uint32_t FontStyle(const DesignValueReader& values, const core::DesignValue& value) {
    return values.Set(value, {});
}

// These setters are free functions because the font's fields lie in a sub-object, which a pointer
// to a member of the form cannot name. They only store the value; Loaded later passes the name and
// height to the window.
void SetFontColor(TCustomForm& form, TColor color) {
    form.Font->Color = color;
}
void SetFontHeight(TCustomForm& form, std::int32_t height) {
    form.Font->Height = height;
}
void SetFontName(TCustomForm& form, String name) {
    form.Font->Name = std::move(name);
}

}  // namespace

const PropertyTable& TCustomForm::StoredProperties() const {
    using V = DesignValueReader;
    // Checked entries name a reader but no target, so their values are not kept. Left, Top, Width
    // and Height come from TControl's table, and their setters reach this class's SetBounds
    // through the virtual call.
    static const PropertyTable table(
        &TScrollingWinControl::StoredProperties(),
        {
            Stored<&V::Text, &TCustomForm::SetCaption>("Caption"),
            Stored<&V::Integer, &TCustomForm::SetClientWidth>("ClientWidth"),
            Stored<&V::Integer, &TCustomForm::SetClientHeight>("ClientHeight"),
            Stored<&V::Color, &TCustomForm::Color>("Color"),
            Checked<&Charset>("Font.Charset"),
            Stored<&V::Color, &SetFontColor>("Font.Color"),
            Stored<&V::Integer, &SetFontHeight>("Font.Height"),
            Stored<&V::Text, &SetFontName>("Font.Name"),
            Checked<&FontStyle>("Font.Style"),
            Checked<&V::Boolean>("OldCreateOrder"),
            Checked<&V::Integer>("PixelsPerInch"),
            Checked<&V::Integer>("TextHeight"),
            Stored<&V::Pair, &TCustomForm::SetDesignSize>("DesignSize"),
        });
    return table;
}
