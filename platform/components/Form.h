#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "components/Control.h"
#include "core/Bitmap.h"
#include "design/PublishedMethods.h"
#include "system/Types.h"

namespace core {
struct Layer;
}

struct TFont : public TObject {
    String Name = "MS Sans Serif";
    std::int32_t Height = -11;  // negative: the characters' height in pixels
    TColor Color = clWindowText;
};

class TScrollingWinControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    const PropertyTable& StoredProperties() const override;
};

// A top-level window. Its client area paints the graphic controls itself, in their order, and
// routes the mouse to them; the windowed controls are real windows on top.
class TCustomForm : public TScrollingWinControl {
public:
    // Builds the form from the stored design of `className` (the resource of that name in
    // capitals), binding its events to `methods`.
    TCustomForm(TComponent* owner, const char* className, const TPublishedMethods& methods);
    ~TCustomForm() override;

    String GetCaption() const { return caption_; }
    void SetCaption(String caption);
    Property<TCustomForm, String, &TCustomForm::GetCaption, &TCustomForm::SetCaption> Caption{this};

    std::int32_t GetClientWidth() const;
    std::int32_t GetClientHeight() const;
    void SetClientWidth(std::int32_t width);
    void SetClientHeight(std::int32_t height);
    Property<TCustomForm, std::int32_t, &TCustomForm::GetClientWidth, &TCustomForm::SetClientWidth>
        ClientWidth{this};
    Property<TCustomForm, std::int32_t, &TCustomForm::GetClientHeight,
             &TCustomForm::SetClientHeight>
        ClientHeight{this};

    TColor Color = clBtnFace;
    TFont* const Font = &font_;
    bool DoubleBuffered = false;

    TPoint ScreenToClient(TPoint screen) const override;
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height) override;
    const PropertyTable& StoredProperties() const override;

    // Shows the window: 1 normal, 3 maximized, 2, 6 or 7 minimized.
    void Show(int showCommand = 1);

    // What the client area's window hands on, in client pixels.
    void DispatchMouseDown(TMouseButton button, TShiftState shift, TPoint at);
    void DispatchMouseMove(TShiftState shift, TPoint at);
    void DispatchMouseUp(TMouseButton button, TShiftState shift, TPoint at);
    void ClientResized(std::int32_t width, std::int32_t height);
    void PaintClientArea(core::PixelRows frame, TRect clip);

    // The user closed the window.
    void CloseRequested();

    // Set by the form's owner, which is told when the user closes the form and when the form
    // goes away.
    TNotifyEvent OnClose;
    TNotifyEvent OnDestroy;

    // The form's window in the window system.
    NativeForm* Window() const { return window_; }

    // The graphic control that a press at `at` reaches without a capture, if any.
    TGraphicControl* ControlAtPos(TPoint at) const;

protected:
    // The component of the stored design that fills the published field `name`.
    template <class T>
    T* Published(const char* name) const {
        auto* component = dynamic_cast<T*>(FindComponent(name));
        if (!component)
            throw EReadError(String("Error reading the stored design: no component ") + name +
                             " of the class its field needs");
        return component;
    }

private:
    // Called once the stored design has been read.
    void Loaded();
    void SetDesignSize(std::pair<std::int32_t, std::int32_t> size) { designSize_ = size; }
    void ApplyAnchors(std::int32_t dw, std::int32_t dh);

    NativeForm* window_;
    String caption_;
    TFont font_;
    std::optional<std::pair<std::int32_t, std::int32_t>> designSize_;
    std::int32_t anchoredWidth_ = 0;
    std::int32_t anchoredHeight_ = 0;
    std::vector<core::Layer> layers_;  // kept from one repaint to the next, for its capacity
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};
