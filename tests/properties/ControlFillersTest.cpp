// The fillers of the page button, the picture list and the page's cloud cover.
#include <memory>

#include "FillerTestSupport.h"
#include "controls/ControlImageList.h"
#include "controls/ControlPButton.h"
#include "foundation/common/MNEXList.h"
#include "project/AttributeBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "controls/ControlDDList.h"
#include "controls/ControlTextList.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/PageChangeDspF.h"
#include "properties/PicListDispStatusDspF.h"
#include "properties/ScrHMICloudStatusDspF.h"
#include "properties/TextListDispStatusDspF.h"

namespace {

using filler_test::FillerTest;
using filler_test::Items;
using filler_test::Text;

// Looks the attribute up by the loaded text of its id, not by the number, so the result depends on
// the language texts in use. A name the group lacks is expected to show as null, which most
// callers assert before using the pointer.
CAttributeBase* Named(CAttrList* group, UINT id) { return group->FindAttribute(Text(id).c_str()); }

// The expected list starts with the name of a page this test never adds: the two added pages come
// after the one the list already holds. That makes three entries, and the jump value is a
// zero-based index into them, so 2 selects "Third".
TEST_F(FillerTest, JumpPageOffersThePagesOfTheButtonsList) {
  CScreensList pages;
  pages.AddNewScreen()->SetPageName("Second");
  CScreenBase* third = pages.AddNewScreen();
  third->SetPageName("Third");
  auto button = std::make_unique<CControlPButton>(third, 1);
  CAttributeBase* jumpPage = Named(button->GetDataAttributes(), 7443);
  ASSERT_NE(jumpPage, nullptr);
  jumpPage->SetInt(2);
  jumpPage->FillEditor(&m_combo, 0);
  EXPECT_EQ(ComboItems(), (Items{pages.GetFirstScreen()->GetPageName().GetString(), "Second", "Third"}));
  EXPECT_EQ(Selection(), 2);
  // Names are read anew on each fill, so a rename shows the next time the combo is filled. Value 5
  // has no entry among indexes 0 to 2 and leaves the combo without a selection, unlike the display
  // rows below, which fall back to entry 0.
  third->SetPageName("Renamed");
  jumpPage->SetInt(5);
  jumpPage->FillEditor(&m_combo, 0);
  EXPECT_EQ(ComboItems().back(), "Renamed");
  EXPECT_EQ(Selection(), -1) << "a page past the list selects nothing";
  // A button without a screen has no page list to offer. The combo is emptied first so that
  // entries left by the earlier fills cannot decide the result.
  auto loose = std::make_unique<CControlPButton>(nullptr, 1);
  m_combo.ResetContent();
  Named(loose->GetDataAttributes(), 7443)->FillEditor(&m_combo, 1);
  EXPECT_TRUE(ComboItems().empty());
}

// A choice past the entries goes back to the first, on the control too.
TEST_F(FillerTest, PictureListDisplayOffersItsEntries) {
  auto list = std::make_unique<CControlImageList>(nullptr, 1);
  CAttributeBase* display = Named(list->GetCustomAttributes(), 7953);
  ASSERT_NE(display, nullptr);
  // The count is the highest entry rather than the number of entries: 2 gives "0", "1" and "2".
  list->SetCount(2);
  list->SetDisplayStatus(1);
  display->FillEditor(&m_combo, 1);
  EXPECT_EQ(ComboItems(), (Items{"0", "1", "2"}));
  EXPECT_EQ(Selection(), 1);
  list->SetDisplayStatus(4);
  display->FillEditor(&m_combo, 1);
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(list->GetDisplayStatus(), 0);
  // A count of -1 would give no entries by the count + 1 rule, yet entry "0" is still offered. The
  // exact match also shows that a fill replaces the previous entries.
  list->SetCount(-1);
  display->FillEditor(&m_combo, 1);
  EXPECT_EQ(ComboItems(), (Items{"0"}));
}

// With several controls selected, only choices that each of them has may be offered. Counts 1 and
// 4 give 2 and 5 entries, so the merged row gets 2.
TEST_F(FillerTest, MergedPictureListDisplayOffersTheFewestEntries) {
  auto small = std::make_unique<CControlImageList>(nullptr, 1);
  auto large = std::make_unique<CControlImageList>(nullptr, 1);
  small->SetCount(1);
  large->SetCount(4);
  CAttributeBase merged;
  auto* targets = new COMMON_EX::CMNEXList<CAttributeBase>();
  (void)targets->AddTail(Named(small->GetCustomAttributes(), 7953));
  (void)targets->AddTail(Named(large->GetCustomAttributes(), 7953));
  merged.SetLinkedAttributes(targets);
  EXPECT_EQ(CPicListDispStatusDspF::EntryCount(&merged), 2);
  // The target is added after the list was linked, and the result still changes: the merged
  // attribute works on this same list, not on a copy. One target of another kind turns the count
  // to 0 instead of being skipped.
  auto other = std::make_unique<CControlPButton>(nullptr, 1);
  (void)targets->AddTail(Named(other->GetDataAttributes(), 7443));
  EXPECT_EQ(CPicListDispStatusDspF::EntryCount(&merged), 0) << "not every target is a picture list";
}

// Each list counts its own entries ("List Item Count" + 1) and resets its own choice.
TEST_F(FillerTest, TextListDisplayStatusOffersEachListsEntries) {
  auto textList = std::make_unique<CControlTextList>(nullptr, 1);
  auto dropDown = std::make_unique<CControlDDList>(nullptr, 1);
  // The casts give both pointers one type; without them the braced list has no common element type
  // to loop over.
  for (CControlTextListBase* list : {static_cast<CControlTextListBase*>(textList.get()),
                                     static_cast<CControlTextListBase*>(dropDown.get())}) {
    CAttributeBase* status = Named(list->GetCustomAttributes(), 7543);
    ASSERT_NE(status, nullptr);
    list->SetListItemCount(2);
    list->SetDisplayStatus(2);
    status->FillEditor(&m_combo, 1);
    EXPECT_EQ(ComboItems(), (Items{"0", "1", "2"}));
    EXPECT_EQ(Selection(), 2);
    // 3 is the first value past the last entry, 2, so this checks the exact limit. The fill also
    // writes the fallback 0 back to the control.
    list->SetDisplayStatus(3);
    status->FillEditor(&m_combo, 1);
    EXPECT_EQ(Selection(), 0);
    EXPECT_EQ(list->GetDisplayStatus(), 0);
  }
  CAttributeBase merged;
  auto* targets = new COMMON_EX::CMNEXList<CAttributeBase>();
  // Counts 4 and 1 give 5 and 2 entries; the smaller number is the merged result.
  textList->SetListItemCount(4);
  dropDown->SetListItemCount(1);
  (void)targets->AddTail(Named(textList->GetCustomAttributes(), 7543));
  (void)targets->AddTail(Named(dropDown->GetCustomAttributes(), 7543));
  merged.SetLinkedAttributes(targets);
  EXPECT_EQ(CTextListDispStatusDspF::EntryCount(&merged), 2);
  // A picture list has a display row of its own, but it does not count as a text list, so the
  // merged count drops to 0.
  auto other = std::make_unique<CControlImageList>(nullptr, 1);
  (void)targets->AddTail(Named(other->GetCustomAttributes(), 7953));
  EXPECT_EQ(CTextListDispStatusDspF::EntryCount(&merged), 0) << "not every target is a text list";
}

// The number of states follows the cover's data type: type 1 offers two entries, type 0 offers
// six. The cover has to be made before its attributes are fetched.
TEST_F(FillerTest, CloudCoverStatusCountsTheStatesOfItsAddress) {
  CScreenBase page(1);
  page.MakeCloudCover();
  CScrCloudCoverStyleAttributes* cover = page.GetCloudCoverAttributes();
  ASSERT_NE(cover, nullptr);
  CAttributeBase* status = cover->FindAttribute(Text(8800).c_str());
  ASSERT_NE(status, nullptr);
  CAttributeBase* dataType = cover->GetAttributeAt(0);
  // The last two cases share value 4 and differ only in type: past the end of "0" and "1" it falls
  // back to entry 0, while among "0" to "5" it stays selected.
  struct Case {
    int dataType, value;
    Items items;
    int selected;
  } cases[] = {{1, 1, {"0", "1"}, 1}, {1, 4, {"0", "1"}, 0}, {0, 4, {"0", "1", "2", "3", "4", "5"}, 4}};
  for (const Case& c : cases) {
    dataType->SetInt(c.dataType);
    // The data type attribute was taken by position, so this confirms that index 0 really is the
    // one behind GetDataType before the entries are judged.
    ASSERT_EQ(cover->GetDataType(), c.dataType);
    status->SetInt(c.value);
    status->FillEditor(&m_combo, 1);
    EXPECT_EQ(ComboItems(), c.items);
    EXPECT_EQ(Selection(), c.selected);
  }
}

}  // namespace
