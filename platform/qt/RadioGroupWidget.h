#pragma once

#include <QButtonGroup>
#include <vector>

#include "qt/GroupFrame.h"
#include "qt/NativeWidget.h"

class RadioWidget;
class TRadioGroup;

// The window of a radio group: its frame, its radio items, and the button group that lets one
// of them be checked at most.
class RadioGroupWidget : public NativeWidget<GroupFrame, NativeRadioGroup> {
public:
    explicit RadioGroupWidget(TRadioGroup& group);

    void SetTitle(const String& title) override;
    void SetItems(const std::vector<String>& items) override;
    void ShowItems() override;
    std::int32_t Checked() const override;
    void Check(std::int32_t index) override;
    std::optional<std::int32_t> ItemHeight(std::size_t index) const override;
    void SetItemBounds(std::size_t index, TRect bounds) override;
    void SetItemTabStop(std::size_t index, bool stop) override;
    void SetFocusItem(std::optional<std::size_t> index) override;

private:
    TRadioGroup& owner_;
    QButtonGroup group_;
    std::vector<RadioWidget*> radios_;  // children of the frame, which deletes them
    bool fontKnown_ = false;            // the items can be measured by the group's font
    mutable bool measurePosted_ = false;
};
