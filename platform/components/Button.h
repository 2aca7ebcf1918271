/*
 * Declares a windowed button that pairs a caption and a click event with a native button.
 */
#pragma once

#include "components/Control.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    String GetCaption() const { return caption_; }
    void SetCaption(String caption);
    Property<TButton, String, &TButton::GetCaption, &TButton::SetCaption> Caption{this};

    TNotifyEvent OnClick;

    // What a click by mouse or keyboard runs.
    void Click();

    const PropertyTable& StoredProperties() const override;

private:
    String caption_;
    // Not owned: the base class's native_ holds the object.
    NativeButton* button_;
};
