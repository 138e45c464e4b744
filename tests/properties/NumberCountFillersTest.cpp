// The digit counts a number control offers: up to its "Max Count", the decimals up to what
// the integer digits leave; for several selected controls the fewest any of them allows.
#include <memory>

#include "FillerTestSupport.h"
#include "controls/ControlDisplayKey.h"
#include "controls/ControlNumber.h"
#include "controls/ControlPButton.h"
#include "foundation/common/MNEXList.h"
#include "project/AttributeBase.h"
#include "project/DataAttributes.h"
#include "properties/NumberIntCountDspF.h"

namespace {

using filler_test::FillerTest;
using filler_test::Items;
using filler_test::Text;

// The lookup goes by the text behind `id`, since attributes are found by name.
CAttributeBase* Named(CAttrList* group, UINT id) { return group->FindAttribute(Text(id).c_str()); }
constexpr UINT kIntegerCount = 7423, kFloatCount = 7424;

TEST_F(FillerTest, NumberCountsOfferTheDigitsLeft) {
  auto number = std::make_unique<CControlNumber>(nullptr, 1);
  number->SetMaxCount(7);
  CAttributeBase* integers = Named(number->GetDataAttributes(), kIntegerCount);
  CAttributeBase* decimals = Named(number->GetDataAttributes(), kFloatCount);
  ASSERT_TRUE(integers && decimals);
  // The 4 serves twice: it is the entry the integer list must select, and it is what the decimals
  // lose from the maximum, 7 - 4 = 3, which gives the entries 0 to 3 below.
  integers->SetInt(4);
  integers->FillEditor(&m_combo, 0);
  EXPECT_EQ(ComboItems(), (Items{"0", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(Selection(), 4);
  decimals->FillEditor(&m_combo, 0);
  EXPECT_EQ(ComboItems(), (Items{"0", "1", "2", "3"}));
  // The integer count is still 4 here, so the list of 0 to 2 has no entry for it and the selection
  // falls on index 2.
  number->SetMaxCount(2);  // a count above the digits selects the last
  integers->FillEditor(&m_combo, 0);
  EXPECT_EQ(ComboItems(), (Items{"0", "1", "2"}));
  EXPECT_EQ(Selection(), 2);
}

TEST_F(FillerTest, MergedNumberCountsOfferTheFewest) {
  auto five = std::make_unique<CControlNumber>(nullptr, 1);
  auto eight = std::make_unique<CControlDisplayKey>(nullptr, 1);
  five->SetMaxCount(5);
  eight->SetMaxCount(8);
  CAttributeBase merged;
  // The pointer is kept so that a third target can join the list after it has been linked.
  auto* targets = new COMMON_EX::CMNEXList<CAttributeBase>();
  (void)targets->AddTail(Named(five->GetDataAttributes(), kIntegerCount));
  (void)targets->AddTail(Named(eight->GetDataAttributes(), kIntegerCount));
  merged.SetLinkedAttributes(targets);
  // The smaller of 5 and 8 decides, hence six entries from 0 to 5.
  CNumberIntCountDspF::GetInstance()->Fill(&merged, &m_combo, 1);
  EXPECT_EQ(ComboItems(), (Items{"0", "1", "2", "3", "4", "5"}));
  auto button = std::make_unique<CControlPButton>(nullptr, 1);
  (void)targets->AddTail(Named(button->GetDataAttributes(), 7443));
  // Emptied by hand, so that the entries of the first fill cannot be taken for a result of the
  // second.
  m_combo.ResetContent();
  CNumberIntCountDspF::GetInstance()->Fill(&merged, &m_combo, 1);
  EXPECT_TRUE(ComboItems().empty()) << "not every target shows a number";
}

}  // namespace
