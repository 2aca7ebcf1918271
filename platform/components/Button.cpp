/*
 * Backs a button with a native one and registers the class by name for stored designs. SetCaption
 * keeps a copy of the text and passes it on; Click runs the handler, if set.
 */
#include "components/Button.h"

#include "components/ComponentClasses.h"
#include "design/PropertyTable.h"

namespace {
[[maybe_unused]] const bool registered = RegisterComponentClass<TButton>("TButton");
}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    auto native = CurrentWindowSystem().MakeButton(*this);
    // Taken before the move, after which the base class owns the object and `native` is null.
    button_ = native.get();
    SetNative(std::move(native));
}

void TButton::SetCaption(String caption) {
    caption_ = std::move(caption);
    button_->SetText(caption_);
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

const PropertyTable& TButton::StoredProperties() const {
    using V = DesignValueReader;
    static const PropertyTable table(
        &TWinControl::StoredProperties(),
        {
            Stored<&V::Text, &TButton::SetCaption>("Caption"),
            Stored<&V::Event<TNotifyEvent>, &TButton::OnClick>("OnClick"),
        });
    return table;
}
