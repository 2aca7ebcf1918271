#include "qt/RadioGroupWidget.h"

#include "components/RadioGroup.h"
#include "process/Application.h"
#include "qt/RadioWidget.h"

RadioGroupWidget::RadioGroupWidget(TRadioGroup& group) : owner_(group) {
    setFocusPolicy(Qt::NoFocus);
    group_.setExclusive(true);
    // Tab stops at the chosen item only, so that the group is one stop in the tab order.
    QObject::connect(&group_, &QButtonGroup::buttonToggled, [this] {
        Application->Deliver(TApplication::Delivery::Event, [this] { owner_.UpdateTabStop(); });
    });
}

void RadioGroupWidget::SetTitle(const String& title) {
    SetFrameTitle(QString::fromStdString(title));
}

void RadioGroupWidget::SetItems(const std::vector<String>& items) {
    for (RadioWidget* radio : radios_) delete radio;
    radios_.clear();
    for (const String& item : items) {
        auto* radio = new RadioWidget(QString::fromStdString(item), this);
        radio->setFocusPolicy(Qt::StrongFocus);
        group_.addButton(radio);
        radios_.push_back(radio);
    }
}

void RadioGroupWidget::ShowItems() {
    for (RadioWidget* radio : radios_) radio->show();
}

std::int32_t RadioGroupWidget::Checked() const {
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (radios_[i]->isChecked()) return static_cast<std::int32_t>(i);
    return -1;
}

void RadioGroupWidget::Check(std::int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < radios_.size()) {
        radios_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // No choice at all: lift the exclusivity for a moment, as a group never unchecks itself.
    group_.setExclusive(false);
    for (RadioWidget* radio : radios_) radio->setChecked(false);
    group_.setExclusive(true);
}

// Measuring an item by its font costs the font configuration, which the window can do without
// until it is on the screen: the first question is answered on the event loop's first turn,
// which lays the items out again, and from then on at once.
std::optional<std::int32_t> RadioGroupWidget::ItemHeight(std::size_t index) const {
    if (fontKnown_) return radios_[index]->sizeHint().height();
    if (!measurePosted_) {
        measurePosted_ = true;
        auto* self = const_cast<RadioGroupWidget*>(this);
        QMetaObject::invokeMethod(
            self,
            [self] {
                self->fontKnown_ = true;
                Application->Deliver(TApplication::Delivery::Event,
                                     [self] { self->owner_.Arrange(); });
            },
            Qt::QueuedConnection);
    }
    return std::nullopt;
}

void RadioGroupWidget::SetItemBounds(std::size_t index, TRect bounds) {
    radios_[index]->setGeometry(ToQRect(bounds));
}

void RadioGroupWidget::SetItemTabStop(std::size_t index, bool stop) {
    radios_[index]->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroupWidget::SetFocusItem(std::optional<std::size_t> index) {
    setFocusProxy(index ? radios_[*index] : nullptr);
}
