#include "components/Button.h"

#include "design/ComponentClasses.h"
#include "design/PropertyTable.h"
#include "qt/ButtonWidget.h"
#include "qt/NativeWidget.h"

namespace {
[[maybe_unused]] const bool registered = RegisterComponentClass<TButton>("TButton");
}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    auto widget = std::make_unique<ButtonWidget>(*this);
    widget->setAutoDefault(false);
    widget->setFocusPolicy(Qt::StrongFocus);
    SetNativeWidget(std::make_unique<NativeWidget>(std::move(widget)));
}

void TButton::SetCaption(String caption) {
    caption_ = std::move(caption);
    static_cast<QPushButton*>(GetNativeWidget()->widget.get())
        ->setText(QString::fromStdString(caption_));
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
