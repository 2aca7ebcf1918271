#pragma once

#include <vector>

#include "components/Control.h"

// A framed group of radio buttons, one per item, laid out in columns; one is chosen at most.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;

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

protected:
    void BoundsChanged() override;

private:
    void Arrange();
    // Only the chosen item, or the first when none is, is a stop of the tab order.
    void UpdateTabStop();

    std::vector<String> items_;
    std::int32_t columns_ = 1;
    String caption_;
    // The window system's side: the frame, its radio buttons and the group that joins them.
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
