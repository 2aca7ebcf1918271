#include "components/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "design/ComponentClasses.h"
#include "design/PropertyTable.h"
#include "qt/GroupFrame.h"
#include "qt/NativeWidget.h"
#include "qt/RadioWidget.h"

namespace {
[[maybe_unused]] const bool registered = RegisterComponentClass<TRadioGroup>("TRadioGroup");
}  // namespace

struct TRadioGroup::Parts {
    GroupFrame* box = nullptr;
    QButtonGroup group;
    std::vector<QRadioButton*> radios;
    std::int32_t pendingIndex = -1;
    bool fontKnown = false;     // the first layout by the group's font has run
    bool layoutPosted = false;  // and if not, it is on its way
};

TRadioGroup::TRadioGroup(TComponent* owner)
    : TWinControl(owner), parts_(std::make_unique<Parts>()) {
    auto box = std::make_unique<GroupFrame>();
    box->setFocusPolicy(Qt::NoFocus);
    parts_->box = box.get();
    parts_->group.setExclusive(true);
    // Tab stops at the chosen item only, so that the group is one stop in the tab order.
    QObject::connect(&parts_->group, &QButtonGroup::buttonToggled, [this] { UpdateTabStop(); });
    SetNativeWidget(std::make_unique<NativeWidget>(std::move(box)));
}

TRadioGroup::~TRadioGroup() {
    // The radio buttons are the box's children; the box goes with the native window.
    parts_->radios.clear();
}

std::int32_t TRadioGroup::GetItemIndex() const {
    for (std::size_t i = 0; i < parts_->radios.size(); ++i)
        if (parts_->radios[i]->isChecked()) return static_cast<std::int32_t>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(std::int32_t index) {
    // Kept for items that a stored design may list after the index.
    parts_->pendingIndex = index;
    auto& radios = parts_->radios;
    if (index >= 0 && static_cast<std::size_t>(index) < radios.size()) {
        radios[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // No choice at all: lift the exclusivity for a moment, as a group never unchecks itself.
    parts_->group.setExclusive(false);
    for (QRadioButton* radio : radios) radio->setChecked(false);
    parts_->group.setExclusive(true);
}

void TRadioGroup::SetColumns(std::int32_t columns) {
    columns_ = std::max(1, columns);
    Arrange();
}

void TRadioGroup::SetCaption(String caption) {
    caption_ = std::move(caption);
    parts_->box->SetTitle(QString::fromStdString(caption_));
    Arrange();
}

void TRadioGroup::SetItems(std::vector<String> items) {
    std::int32_t chosen = parts_->radios.empty() ? parts_->pendingIndex : GetItemIndex();
    for (QRadioButton* radio : parts_->radios) delete radio;
    parts_->radios.clear();
    items_ = std::move(items);
    for (const String& item : items_) {
        auto* radio = new RadioWidget(QString::fromStdString(item), parts_->box);
        radio->setFocusPolicy(Qt::StrongFocus);
        parts_->group.addButton(radio);
        parts_->radios.push_back(radio);
    }
    SetItemIndex(chosen);
    UpdateTabStop();
    Arrange();
    // Shown once placed: shown before, each would size itself to fit, by its font.
    for (QRadioButton* radio : parts_->radios) radio->show();
}

void TRadioGroup::BoundsChanged() {
    Arrange();
}

void TRadioGroup::UpdateTabStop() {
    const auto& radios = parts_->radios;
    const std::int32_t chosen = GetItemIndex();
    for (QRadioButton* radio : radios)
        radio->setFocusPolicy(chosen < 0 || radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    // The frame takes no focus itself: whoever gives it the focus gives it to the tab stop.
    QRadioButton* stop = nullptr;
    if (!radios.empty()) stop = radios[chosen < 0 ? 0 : static_cast<std::size_t>(chosen)];
    parts_->box->setFocusProxy(stop);
}

// The items are as high as the group's font makes them: the design's font, which the group
// takes over from the form once the form's design has been read. Asking for its metrics costs
// the font configuration, which the window can do without until it is on the screen; so until
// the event loop's first turn the items have the whole height of their rows, and from then on
// every layout, the first and those on each resize alike, is by the font.
void TRadioGroup::Arrange() {
    if (!parts_->fontKnown && !parts_->layoutPosted) {
        parts_->layoutPosted = true;
        QMetaObject::invokeMethod(
            parts_->box,
            [this] {
                parts_->fontKnown = true;
                Arrange();
            },
            Qt::QueuedConnection);
    }
    const auto& radios = parts_->radios;
    if (radios.empty()) return;
    // Items fill the columns top to bottom, in rows of equal height below the frame's top.
    const int count = static_cast<int>(radios.size());
    const int rows = (count + columns_ - 1) / columns_;
    const int top = caption_.empty() ? 7 : 15;
    const int columnWidth = std::max(1, (GetWidth() - 10) / columns_);
    const int rowHeight = std::max(1, (GetHeight() - top - 4) / rows);
    for (int i = 0; i < count; ++i) {
        QRadioButton* radio = radios[static_cast<std::size_t>(i)];
        const int column = i / rows;
        const int row = i % rows;
        const int h =
            parts_->fontKnown ? std::min(rowHeight, radio->sizeHint().height()) : rowHeight;
        radio->setGeometry(8 + column * columnWidth, top + row * rowHeight + (rowHeight - h) / 2,
                           columnWidth - 2, h);
    }
}

const PropertyTable& TRadioGroup::StoredProperties() const {
    using V = DesignValueReader;
    static const PropertyTable table(
        &TWinControl::StoredProperties(),
        {
            Stored<&V::Strings, &TRadioGroup::SetItems>("Items.Strings"),
            Stored<&V::Integer, &TRadioGroup::SetItemIndex>("ItemIndex"),
            Stored<&V::Integer, &TRadioGroup::SetColumns>("Columns"),
            Stored<&V::Text, &TRadioGroup::SetCaption>("Caption"),
        });
    return table;
}
