// The fixed option fillers: their lists, their selection rules and the combo protocol.
#include <optional>

#include "FillerTestSupport.h"
#include "platform/ui/Edit.h"
#include "project/AttributeInt.h"
#include "properties/AsciiTimeModeDspF.h"
#include "properties/ControlLockDspF.h"
#include "properties/ControlPermissionDspF.h"
#include "properties/CoilCommandTypeDspF4Page.h"
#include "properties/DataLinkTypeDspF.h"
#include "properties/HistoryCurveDspModeDspF.h"
#include "properties/HistoryCurveDspZoomRateDspF.h"
#include "properties/InsideFontASCDspF.h"
#include "properties/InsideFontDspF.h"
#include "properties/NormalBoolDspF.h"
#include "properties/PageChangeLinkedOpeDspF.h"
#include "properties/PenStyleDspF.h"
#include "properties/PenWidthDspF.h"
#include "properties/SystemLoadScreenModeDspF.h"
#include "properties/TextAlignDspF.h"

namespace {

using filler_test::FillerTest;
using filler_test::Items;
using filler_test::Text;

// One Fill call and what the combo must show afterwards. A selection of -1 is what GetCurSel
// returns when no row is selected.
struct FillCase {
  const char* name;
  CAttrDspFillCreatorBase* filler;
  std::optional<int> value;  // none: no attribute
  Items items;
  int selection;
};

// Most values probe the edge of a list, because the fillers differ there. Permission value 7 is
// one past the last row, 6, and falls back to row 0, while pen width value 9 is one past row 8 and
// leaves -1.
TEST_F(FillerTest, FixedListsAndTheirSelectionRules) {
  const FillCase cases[] = {
      {"bool", CNormalBoolDspF::GetInstance(), 1, {"No", "Yes"}, 1},
      {"lock: outside selects the first", CControlLockDspF::GetInstance(), 5, {"Unlock", "Locked"}, 0},
      {"zoom rates", CHistoryCurveDspZoomRateDspF::GetInstance(), 3, {"1", "2", "3", "6", "12"}, 3},
      {"numbered modes: any value is passed on", CHistoryCurveDspModeDspF::GetInstance(), 9,
       {"0 Label DN,Time LR", "1 Label DN,Time L", "2 Label UP,Time LR", "3 Label UP,Time L",
        "4 No Label,Time LR", "5 No Label,Time L", "6 No Label,No Time"},
       -1},
      {"permissions", CControlPermissionDspF::GetInstance(), 7,
       {"None", "System Permission1", "System Permission2", "System Permission3", "System Permission4",
        "System Permission5", "System Permission6"},
       0},
      {"ports", CDataLinkTypeDspF::GetInstance(), 2, {"COM1", "COM2", "COM3"}, 2},
      {"inside fonts without attribute", CInsideFontDspF::GetInstance(), std::nullopt,
       {"16", "24", "32", "40", "48", "56", "64", "80", "128", "Use External Fonts"}, 0},
      {"ASCII font", CInsideFontASCDspF::GetInstance(), 1, {"ASC 16", "Use External Fonts"}, 1},
      {"pen widths: outside leaves no selection", CPenWidthDspF::GetInstance(), 9,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, -1},
      {"pen styles", CPenStyleDspF::GetInstance(), 5,
       {"Solid ________", "Dash --------", "Dot ..........", "DashDot -.-.-.", "DashDotDot -..-..", "Null"}, 5},
      {"page button coils", CCoilCommandTypeDspF4Page::GetInstance(), 3, {"SET ON", "SET OFF", "Change"}, -1},
      {"preload: negative selects the first", CSystemLoadScreenModeDspF::GetInstance(), -1,
       {"Auto", "Preload", "No-Load"}, 0},
      {"text align", CTextAlignDspF::GetInstance(), 8,
       {"Top Left", "Top Center", "Top Right", "Middle Left", "Middle Center", "Middle Right", "Bottom Left",
        "Bottom Center", "Bottom Right"},
       8},
  };
  // The cases share one combo and nothing empties it between them, so each Fill with flag 1 must
  // also remove the rows of the case before. A new case therefore needs its complete list.
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    CAttributeInt attribute;
    // Tests whether a value is present, not whether it is nonzero, so a case with value 0 would
    // still get an attribute. Without a value the filler receives a null pointer.
    if (c.value) attribute.SetInt(*c.value);
    EXPECT_EQ(c.filler->Fill(c.value ? &attribute : nullptr, &m_combo, 1), 0);
    EXPECT_EQ(ComboItems(), c.items);
    EXPECT_EQ(Selection(), c.selection);
  }
}

TEST_F(FillerTest, ChineseListsComeFromTheChineseTable) {
  // Replaces the choice made by SetUp. It has to come before the Fill calls, whose rows are
  // compared with GBK bytes, two for each Chinese character.
  SelectUI(1);
  CAttributeInt attribute;
  CNormalBoolDspF::GetInstance()->Fill(&attribute, &m_combo, 1);
  EXPECT_EQ(ComboItems(), (Items{"\xB7\xF1", "\xCA\xC7"}));  // 否, 是
  CControlPermissionDspF::GetInstance()->Fill(&attribute, &m_combo, 1);
  // The literal is split before the 6 because a hex escape takes every hex digit that follows;
  // joined, \xDE6 would be read as one escape too large for a char.
  EXPECT_EQ(ComboItems().at(6), "\xCF\xB5\xCD\xB3\xC8\xA8\xCF\xDE" "6");  // 系统权限6
}

TEST_F(FillerTest, WithoutRefillOnlyTheSelectionMoves) {
  CAttributeInt attribute;
  attribute.SetInt(1);
  CPageChangeLinkedOpeDspF::GetInstance()->Fill(&attribute, &m_combo, 1);
  // A marker row that no filler adds: it survives as long as the list is not rebuilt, so finding
  // it after the next Fill proves that flag 0 left the rows alone.
  m_combo.AddString("extra");
  attribute.SetInt(5);  // outside: the selection stays where it was
  CPageChangeLinkedOpeDspF::GetInstance()->Fill(&attribute, &m_combo, 0);
  EXPECT_EQ(ComboItems(), (Items{"None", "Write Register", "Write Coil", "extra"}));
  EXPECT_EQ(Selection(), 1);
  attribute.SetInt(2);
  CPageChangeLinkedOpeDspF::GetInstance()->Fill(&attribute, &m_combo, 0);
  EXPECT_EQ(Selection(), 2);

  // The date-time type list is rebuilt whatever the flag says.
  CAsciiTimeModeDspF::GetInstance()->Fill(&attribute, &m_combo, 0);
  // The marker row is gone although the flag was 0, which shows the rebuild. The attribute still
  // holds 2, hence row 2 below.
  EXPECT_EQ(ComboItems(), (Items{"ASCII", "Full DateTime", "Date Only", "Time Only"}));
  EXPECT_EQ(Selection(), 2);
}

// Fill must return 0 and change nothing for a window of another class, a combo object whose window
// was never created, and a null pointer.
TEST_F(FillerTest, OnlyARealComboBoxIsTouched) {
  CAttributeInt attribute;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD, CRect(0, 0, 50, 20), &m_parent, 101));
  edit.SetWindowText("keep");
  CComboBox withoutWindow;
  for (CWnd* window : {static_cast<CWnd*>(&edit), static_cast<CWnd*>(&withoutWindow), static_cast<CWnd*>(nullptr)}) {
    EXPECT_EQ(CNormalBoolDspF::GetInstance()->Fill(&attribute, window, 1), 0);
    // This filler accepts a null attribute, as the fixed list cases show, so here only the window
    // can be the reason for doing nothing.
    EXPECT_EQ(CInsideFontDspF::GetInstance()->Fill(nullptr, window, 1), 0);
  }
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(edit.SendMessage(CB_GETCOUNT), 0);
  edit.DestroyWindow();
  // A filler that needs its attribute does nothing without one.
  CNormalBoolDspF::GetInstance()->Fill(nullptr, &m_combo, 1);
  // The combo has not been filled in this test, so a count of 0 means Fill returned before adding
  // any row.
  EXPECT_EQ(m_combo.GetCount(), 0);
}

TEST(ZoomRate, IndexToRate) {
  // The first number is the row in the zoom list and the second its rate, so row 3 gives 6.
  // Indexes on either side of the list, 5 and -1, fall back to rate 1.
  const int cases[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 6}, {4, 12}, {5, 1}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(CHistoryCurveDspZoomRateDspF::IndexToRate(c[0]), c[1]) << c[0];
}

TEST(TextAlign, DrawFlagsOfEveryPosition) {
  // The flags are a sum over a grid of three rows by three columns: top adds 4 and bottom 8, left
  // adds 1 and right 2, and the middle of either adds nothing. Index 8, bottom right, is 8 + 2 =
  // 10. An index outside the grid gives 0, the same as index 4, the centre.
  const int cases[][2] = {{0, 5}, {1, 4}, {2, 6}, {3, 1}, {4, 0}, {5, 2}, {6, 9}, {7, 8}, {8, 10}, {9, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(TextAlignToDrawFlags(c[0]), c[1]) << c[0];
}

}  // namespace
