#include "components/RadioGroup.h"

#include <algorithm>

#include "components/ComponentClasses.h"
#include "design/PropertyTable.h"

namespace {
[[maybe_unused]] const bool registered = RegisterComponentClass<TRadioGroup>("TRadioGroup");
}  // namespace

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner) {
    auto native = CurrentWindowSystem().MakeRadioGroup(*this);
    group_ = native.get();
    SetNative(std::move(native));
}

std::int32_t TRadioGroup::GetItemIndex() const {
    return group_->Checked();
}

void TRadioGroup::SetItemIndex(std::int32_t index) {
    // Kept for items that a stored design may list after the index.
    pendingIndex_ = index;
    const bool known = index >= 0 && static_cast<std::size_t>(index) < items_.size();
    group_->Check(known ? index : -1);
}

void TRadioGroup::SetColumns(std::int32_t columns) {
    columns_ = std::max(1, columns);
    Arrange();
}

void TRadioGroup::SetCaption(String caption) {
    caption_ = std::move(caption);
    group_->SetTitle(caption_);
    Arrange();
}

void TRadioGroup::SetItems(std::vector<String> items) {
    std::int32_t chosen = items_.empty() ? pendingIndex_ : GetItemIndex();
    items_ = std::move(items);
    group_->SetItems(items_);
    SetItemIndex(chosen);
    UpdateTabStop();
    Arrange();
    // Shown once placed: shown before, each would size itself to fit, by its font.
    group_->ShowItems();
}

void TRadioGroup::BoundsChanged() {
    Arrange();
}

void TRadioGroup::UpdateTabStop() {
    const std::int32_t chosen = GetItemIndex();
    for (std::size_t i = 0; i < items_.size(); ++i)
        group_->SetItemTabStop(i, chosen < 0 || static_cast<std::size_t>(chosen) == i);
    // The frame takes no focus itself: whoever gives it the focus gives it to the tab stop.
    if (items_.empty())
        group_->SetFocusItem(std::nullopt);
    else
        group_->SetFocusItem(chosen < 0 ? 0 : static_cast<std::size_t>(chosen));
}

// Items fill the columns top to bottom, in rows of equal height below the frame's top. Each is
// as high as the group's font makes it, or the whole height of its row while that is unknown.
void TRadioGroup::Arrange() {
    if (items_.empty()) return;
    const int count = static_cast<int>(items_.size());
    const int rows = (count + columns_ - 1) / columns_;
    const int top = caption_.empty() ? 7 : 15;
    const int columnWidth = std::max(1, (GetWidth() - 10) / columns_);
    const int rowHeight = std::max(1, (GetHeight() - top - 4) / rows);
    for (int i = 0; i < count; ++i) {
        const auto item = static_cast<std::size_t>(i);
        const int column = i / rows;
        const int row = i % rows;
        const int h = std::min(rowHeight, group_->ItemHeight(item).value_or(rowHeight));
        const int left = 8 + column * columnWidth;
        const int y = top + row * rowHeight + (rowHeight - h) / 2;
        group_->SetItemBounds(item, TRect(left, y, left + columnWidth - 2, y + h));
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
