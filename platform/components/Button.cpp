#include "components/Button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "design/ComponentClasses.h"
#include "design/PropertyTable.h"
#include "process/Application.h"
#include "qt/Native.h"

namespace {

[[maybe_unused]] const bool registered = RegisterComponentClass<TButton>("TButton");

// Enter on a focused button clicks it at once, as the release of Space does; no animation
// holds the click back.
class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            event->modifiers() == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    auto widget = std::make_unique<ButtonWidget>();
    widget->setAutoDefault(false);
    widget->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(widget.get(), &QPushButton::clicked,
                     [this] { Application->Guarded(this, [this] { Click(); }); });
    SetNative(std::make_unique<Native>(std::move(widget)));
}

void TButton::SetCaption(String caption) {
    caption_ = std::move(caption);
    static_cast<QPushButton*>(GetNative()->widget.get())->setText(QString::fromStdString(caption_));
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
