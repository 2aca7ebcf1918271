#pragma once

#include <vector>

#include "components/Control.h"

// A framed group of radio buttons, one per item, laid out in columns; one is chosen at most.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* owner);

    std::int32_t GetItemIndex() const;
    void SetItemIndex(std::int32_t index);
    Property<TRadioGroup, std::int32_t, &TRadioGroup::GetItemIndex, &TRadioGroup::SetItemIndex>
        ItemIndex{this};

    std::int32_t GetColumns() const { return columns_; }
    void SetColumns(std::int32_t columns);
    Property<TRadioGroup, std::int32_t, &TRadioGroup::GetColumns, &TRadioGroup::SetColumns> Columns{
        this};

    String GetCaption() const { return caption_; }
    void SetCaption(String caption);
    Property<TRadioGroup, String, &TRadioGroup::GetCaption, &TRadioGroup::SetCaption> Caption{this};

    const std::vector<String>& Items() const { return items_; }
    void SetItems(std::vector<String> items);

    const PropertyTable& StoredProperties() const override;

    // Lays the items out in their columns; the window system calls it again once it can tell
    // their height by the group's font.
    void Arrange();
    // Only the chosen item, or the first when none is, is a stop of the tab order; the window
    // system calls it whenever the user checks an item.
    void UpdateTabStop();

protected:
    void BoundsChanged() override;

private:
    std::vector<String> items_;
    std::int32_t columns_ = 1;
    String caption_;
    std::int32_t pendingIndex_ = -1;
    NativeRadioGroup* group_;
};
