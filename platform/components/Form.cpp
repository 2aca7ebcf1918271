#include "components/Form.h"

#include <QFont>
#include <algorithm>

#include "components/SystemColors.h"
#include "core/Composite.h"
#include "design/FormBuilder.h"
#include "design/PropertyTable.h"
#include "process/Application.h"
#include "qt/FormWindow.h"
#include "qt/NativeWidget.h"

const PropertyTable& TScrollingWinControl::StoredProperties() const {
    static const PropertyTable table(&TWinControl::StoredProperties(),
                                     {Checked<&DesignValueReader::Boolean>("AutoScroll")});
    return table;
}

TCustomForm::TCustomForm(TComponent* owner, const char* className, const TPublishedMethods& methods)
    : TScrollingWinControl(owner) {
    SetNativeWidget(std::make_unique<NativeWidget>(std::make_unique<FormWindow>(*this)));
    Window()->resize(0, 0);
    try {
        ReadFormDesign(*this, className, methods);
        Loaded();
    } catch (...) {
        DestroyComponents();
        throw;
    }
}

TCustomForm::~TCustomForm() {
    if (Application) Application->FormDestroyed(this);
    // The components' windows live inside the form's window: they go first.
    DestroyComponents();
    DestroyNativeWidget();
}

FormWindow* TCustomForm::Window() const {
    return static_cast<FormWindow*>(GetNativeWidget()->widget.get());
}

void TCustomForm::SetCaption(String caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Window()->ShowTitle(QString::fromStdString(caption_));
}

std::int32_t TCustomForm::GetClientWidth() const {
    return Window()->width();
}
std::int32_t TCustomForm::GetClientHeight() const {
    return Window()->height();
}
void TCustomForm::SetClientWidth(std::int32_t width) {
    Window()->resize(width, Window()->height());
}
void TCustomForm::SetClientHeight(std::int32_t height) {
    Window()->resize(Window()->width(), height);
}

TPoint TCustomForm::ScreenToClient(TPoint screen) const {
    QPoint p = Window()->mapFromGlobal(QPoint(screen.X, screen.Y));
    return {p.x(), p.y()};
}

void TCustomForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    bool resized = width != GetWidth() || height != GetHeight();
    TControl::SetBounds(left, top, width, height);
    // The position is the outer frame's; the size is the window's, frame and all.
    QWidget* window = Window();
    window->move(left, top);
    if (!resized) return;
    QSize frame = window->frameGeometry().size() - window->size();
    window->resize(std::max(0, width - frame.width()), std::max(0, height - frame.height()));
}

void TCustomForm::Show(int showCommand) {
    switch (showCommand) {
        case 3:
            Window()->showMaximized();
            break;
        case 2:
        case 6:
        case 7:
            Window()->showMinimized();
            break;
        default:
            Window()->show();
    }
}

TGraphicControl* TCustomForm::ControlAtPos(TPoint at) const {
    if (!TRect(0, 0, GetClientWidth(), GetClientHeight()).Contains(at)) return nullptr;
    for (TWinControl* child : WinControls())
        if (child->BoundsRect().Contains(at)) return nullptr;
    const auto& controls = GraphicControls();
    auto it = std::find_if(controls.rbegin(), controls.rend(),
                           [&](TGraphicControl* c) { return c->BoundsRect().Contains(at); });
    return it == controls.rend() ? nullptr : *it;
}

void TCustomForm::DispatchMouseDown(TMouseButton button, TShiftState shift, TPoint at) {
    TControl* target = GetCaptureControl();
    if (!target) {
        target = ControlAtPos(at);
        if (!target) return;
        if (button == mbLeft) SetCaptureControl(target);
    }
    target->MouseDown(button, shift, at.X - target->GetLeft(), at.Y - target->GetTop());
}

void TCustomForm::DispatchMouseMove(TShiftState shift, TPoint at) {
    TControl* target = GetCaptureControl();
    if (!target) target = ControlAtPos(at);
    if (target) target->MouseMove(shift, at.X - target->GetLeft(), at.Y - target->GetTop());
}

void TCustomForm::DispatchMouseUp(TMouseButton button, TShiftState shift, TPoint at) {
    TControl* target = GetCaptureControl();
    if (target && button == mbLeft) SetCaptureControl(nullptr);
    if (!target) target = ControlAtPos(at);
    if (target) target->MouseUp(button, shift, at.X - target->GetLeft(), at.Y - target->GetTop());
}

void TCustomForm::ClientResized(std::int32_t width, std::int32_t height) {
    ApplyAnchors(width - anchoredWidth_, height - anchoredHeight_);
    anchoredWidth_ = width;
    anchoredHeight_ = height;
}

void TCustomForm::ApplyAnchors(std::int32_t dw, std::int32_t dh) {
    if (dw == 0 && dh == 0) return;
    auto follow = [](TAnchors anchors, TAnchorKind near, TAnchorKind far, std::int32_t delta,
                     std::int32_t& pos, std::int32_t& size) {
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
    if (Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::Loaded() {
    QFont font(QString::fromStdString(font_.Name));
    if (font_.Height < 0) font.setPixelSize(-font_.Height);
    Window()->setFont(font);

    // Anchored controls keep the distances they had in the designed client area.
    auto [designWidth, designHeight] =
        designSize_.value_or(std::pair(GetClientWidth(), GetClientHeight()));
    anchoredWidth_ = designWidth;
    anchoredHeight_ = designHeight;
    ClientResized(GetClientWidth(), GetClientHeight());

    std::vector<TWinControl*> tabbed = WinControls();
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder < b->TabOrder; });
    for (std::size_t i = 1; i < tabbed.size(); ++i)
        QWidget::setTabOrder(tabbed[i - 1]->GetNativeWidget()->widget.get(),
                             tabbed[i]->GetNativeWidget()->widget.get());
    if (!tabbed.empty()) tabbed.front()->GetNativeWidget()->widget->setFocus();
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
