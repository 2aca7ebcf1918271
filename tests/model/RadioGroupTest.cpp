#include "CaseName.h"
#include "ModelHarness.h"
#include "components/RadioGroup.h"

namespace {

using testcase::PrintTo;

struct LayoutCase {
    const char* name;
    std::vector<String> items;
    std::vector<TRect> bounds;
};

class RadioLayoutTest : public ModelFormFixture, public testing::WithParamInterface<LayoutCase> {};

// The form's group, 129 × 33 in two columns without a caption: the items fill the left
// column first, in as many rows as it takes, and all of them lie inside the frame.
TEST_P(RadioLayoutTest, ItemsFillTheColumnsInsideTheFrame) {
    Form1->RadioGroup1->SetItems(GetParam().items);
    std::vector<TRect> placed;
    for (const FakeRadioGroup::Item& item : FakeOf(Form1->RadioGroup1).Items)
        placed.push_back(item.bounds);
    EXPECT_EQ(placed, GetParam().bounds);
}

INSTANTIATE_TEST_SUITE_P(
    Items, RadioLayoutTest,
    testing::Values(LayoutCase{"One", {"1"}, {TRect(8, 7, 65, 29)}},
                    LayoutCase{"Two", {"1", "2"}, {TRect(8, 7, 65, 29), TRect(67, 7, 124, 29)}},
                    LayoutCase{"Three",
                               {"1", "2", "3"},
                               {TRect(8, 7, 65, 18), TRect(8, 18, 65, 29), TRect(67, 7, 124, 18)}}),
    CaseName());

}  // namespace
