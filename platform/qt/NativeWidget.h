#pragma once

#include <QWidget>

#include "components/WindowSystem.h"
#include "qt/Rects.h"

// The widget behind a windowed control, `Widget` a QWidget of some kind, `Interface` what the
// component model asks of it. What every windowed control's window does is done here once.
template <class Widget, class Interface>
class NativeWidget : public Widget, public Interface {
public:
    using Widget::Widget;

    void PlaceIn(NativeControl* parent, TRect bounds) override {
        if (!parent) {
            this->setParent(nullptr);
            return;
        }
        this->setParent(dynamic_cast<QWidget*>(parent));
        this->setGeometry(ToQRect(bounds));
        this->show();
    }
    void SetBounds(TRect bounds) override { this->setGeometry(ToQRect(bounds)); }
    void BringToFront() override { this->raise(); }
    void Invalidate(TRect clientRect) override { this->update(ToQRect(clientRect)); }
    void SetFocus() override { this->setFocus(); }
    void SetTabSuccessor(NativeControl& next) override {
        QWidget::setTabOrder(this, dynamic_cast<QWidget*>(&next));
    }
};

// The widget behind a windowed control's window, which the window system made.
inline QWidget* WidgetOf(NativeControl* control) {
    return dynamic_cast<QWidget*>(control);
}
