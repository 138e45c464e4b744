// The data type lists and the fillers whose entries come from the control, the device or
// another attribute.
#include "FillerTestSupport.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "project/AttributeInt.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "project/AttributeEnum.h"
#include "properties/AttributesCountDspF.h"
#include "properties/ControlTypeDspF.h"
#include "properties/CurrentCoilDspF.h"
#include "properties/CurrentRegisterDspF.h"
#include "properties/HistoryCtrlBtnSizeDspF.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/PrintDataVarTypeDspF.h"

namespace {

using filler_test::CFixtureControl;
using filler_test::FillerTest;
using filler_test::Items;

TEST(VarType, DataTypeCodesAndWidths) {
  // Each row is list index, expected type code, expected width in words. Index 5 gives code 7 and
  // two words; 8 and -1 lie outside the list and fall back to code 3 with one word, the same
  // result as index 1.
  const int numberCases[][3] = {{0, 0, 1}, {1, 3, 1}, {2, 4, 1}, {3, 5, 2}, {4, 6, 2},
                                {5, 7, 2}, {6, 9, 1}, {7, 10, 2}, {8, 3, 1}, {-1, 3, 1}};
  for (const auto& c : numberCases) {
    // No row expects -7, so a width that was never written shows up as a failure.
    int words = -7;
    EXPECT_EQ(CNumberVarTypeDspF::ToDataTypeCode(c[0], words), c[1]) << c[0];
    EXPECT_EQ(words, c[2]) << c[0];
  }
  // The two lists part at index 6: here it is code 8 with four words, in the number list code 9
  // with one word.
  const int printCases[][3] = {{0, 0, 1}, {2, 4, 1}, {4, 6, 2}, {5, 7, 2}, {6, 8, 4}, {7, 3, 1}, {9, 3, 1}};
  for (const auto& c : printCases) {
    int words = -7;
    EXPECT_EQ(CPrintDataVarTypeDspF::ToDataTypeCode(c[0], words), c[1]) << c[0];
    EXPECT_EQ(words, c[2]) << c[0];
  }
}

TEST_F(FillerTest, VarTypeTextsAndTheirPositions) {
  CNumberVarTypeDspF& number = *CNumberVarTypeDspF::GetInstance();
  CStringArray texts;
  // AddTypeTexts appends without clearing the array: six texts with 0, then eight more with 1,
  // which makes 14 and puts the last hex type at 13.
  number.AddTypeTexts(texts, 0);
  EXPECT_EQ(texts.GetSize(), 6);
  number.AddTypeTexts(texts, 1);
  ASSERT_EQ(texts.GetSize(), 14);
  EXPECT_EQ(texts[13], "Hex Double Word");
  // The match is exact: the trailing blank belongs to the list text, and without it nothing is
  // found.
  EXPECT_EQ(number.TextToIndex("Float "), 5);
  EXPECT_EQ(number.TextToIndex("Float"), -1);
  EXPECT_EQ(number.TextToIndex("Hex Word"), 6);
  CString text("kept");
  // The eight texts have positions 0 to 7, so 8 is just past the end and must leave the caller's
  // string alone.
  number.IndexToText(8, text);
  EXPECT_EQ(text, "kept");
  number.IndexToText(7, text);
  EXPECT_EQ(text, "Hex Double Word");

  CPrintDataVarTypeDspF& print = *CPrintDataVarTypeDspF::GetInstance();
  CStringArray printTexts;
  print.AddTypeTexts(printTexts);
  ASSERT_EQ(printTexts.GetSize(), 7);
  EXPECT_EQ(printTexts[6], "String");
  EXPECT_EQ(print.TextToIndex("String"), 6);
  EXPECT_EQ(print.TextToIndex("Hex Word"), -1);
  // The print variable dialog fills its list with no attribute: "Signed Word" is chosen.
  print.Fill(nullptr, &m_combo, 1);
  EXPECT_EQ(m_combo.GetCount(), 7);
  EXPECT_EQ(Selection(), 1);

  // TextToIndex searches the texts of the current UI language, so after the switch the same
  // position 5 answers to the Chinese text.
  SelectUI(1);
  EXPECT_EQ(number.TextToIndex("\xB8\xA1\xB5\xE3\xCA\xFD"), 5);  // 浮点数
}

TEST_F(FillerTest, OnlyAReadOnlyNumberOffersHexTypes) {
  // Type 13 gets all eight entries and type 14 only the first six. A stored 7 therefore has no
  // entry on type 14 and leaves nothing selected, while 5 is still the last valid choice.
  const struct {
    int controlType;
    int value;
    size_t count;
    int selection;
  } cases[] = {{13, 7, 8, 7}, {14, 7, 6, -1}, {14, 5, 6, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controlType);
    CFixtureControl control(c.controlType);
    CAttributeInt attribute(&control);
    attribute.SetInt(c.value);
    CNumberVarTypeDspF::GetInstance()->Fill(&attribute, &m_combo, 1);
    EXPECT_EQ(ComboItems().size(), c.count);
    EXPECT_EQ(Selection(), c.selection);
  }
}

TEST_F(FillerTest, ControlTypeNamesInTypeOrder) {
  CAttributeInt attribute;
  attribute.SetInt(3);
  CControlTypeDspF::GetInstance()->Fill(&attribute, &m_combo, 1);
  Items names;
  // Type numbers without a name are skipped, so the expected list closes up over the gaps just as
  // the combo must.
  for (int type = 1; type <= 38; ++type) {
    CString name;
    if (GetControlTypeName(type, name)) names.emplace_back(name.GetString());
  }
  ASSERT_GT(names.size(), 3u);
  EXPECT_EQ(ComboItems(), names);
  // Types count from 1 and combo positions from 0, so type 3 sits at position 2.
  EXPECT_EQ(Selection(), 2);
  // Type 0 has no entry, so this fill must leave the earlier selection standing.
  attribute.SetInt(0);
  CControlTypeDspF::GetInstance()->Fill(&attribute, &m_combo, 0);
  EXPECT_EQ(Selection(), 2);
}

// The filler looks at the attribute's name first and adds nothing for a foreign one. For its own
// name it offers 1 to 3 and pulls a value outside the list to the nearest end.
TEST_F(FillerTest, CurveSizeOnlyForItsOwnName) {
  CAttributeInt attribute;
  attribute.SetInt(5);
  attribute.SetName("Other name");
  CAttributesCountDspF::GetInstance()->Fill(&attribute, &m_combo, 1);
  EXPECT_EQ(m_combo.GetCount(), 0);
  attribute.SetNameById(7828);
  CAttributesCountDspF::GetInstance()->Fill(&attribute, &m_combo, 0);
  EXPECT_EQ(ComboItems(), (Items{"1", "2", "3"}));
  // The stored 5 is beyond the three entries, so the last one, position 2, is chosen; -4 below
  // ends at position 0.
  EXPECT_EQ(Selection(), 2);
  attribute.SetInt(-4);
  CAttributesCountDspF::GetInstance()->Fill(&attribute, &m_combo, 0);
  EXPECT_EQ(Selection(), 0);
}

TEST_F(FillerTest, HistoryListCannotHideItsButtons) {
  // Both rows store 2, which is "S" in either list; only the "Hide" entry after it depends on the
  // control type.
  const struct {
    int controlType;
    Items items;
  } cases[] = {{24, {"L", "M", "S"}}, {22, {"L", "M", "S", "Hide"}}};
  for (const auto& c : cases) {
    CFixtureControl control(c.controlType);
    CAttributeInt attribute(&control);
    attribute.SetInt(2);
    CHistoryCtrlBtnSizeDspF::GetInstance()->Fill(&attribute, &m_combo, 1);
    EXPECT_EQ(ComboItems(), c.items) << c.controlType;
    EXPECT_EQ(Selection(), 2);
  }
  CAttributeInt withoutControl;
  // The last row left four entries behind. Emptying the combo first makes a count of 0 prove that
  // nothing was added for an attribute without a control.
  m_combo.ResetContent();
  CHistoryCtrlBtnSizeDspF::GetInstance()->Fill(&withoutControl, &m_combo, 1);
  EXPECT_EQ(m_combo.GetCount(), 0);
}

// The lists come from the device of the screen that holds the control, with no other hand-over:
// a control of a project that was just made or opened lists its PLC's types at once.
TEST_F(FillerTest, PortTypesComeFromThePLCOnTheControlsPort) {
  constexpr int kFX2N = 2001;
  constexpr int kModbus = 9000;
  CDeviceBase device;
  // The two ports get different PLC types, so a filler that reads the wrong port shows the wrong
  // list.
  device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kModbus));
  device.SetPLC(1, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  CScreenBase screen;
  screen.SetDevice(&device);

  CFixtureControl control(12, &screen);
  // The filler goes from the attribute to its control, takes the port from there, and finds the
  // PLC through the screen's device.
  control.SetCOMPort(1);
  CAttributeInt onPort1(&control);
  onPort1.SetInt(1);
  CCurrentCoilDspF::GetInstance()->Fill(&onPort1, &m_combo, 1);
  EXPECT_EQ(ComboItems(), (Items{"X", "Y", "T", "C", "S", "M", "$B"}));
  EXPECT_EQ(Selection(), 1);
  CCurrentRegisterDspF::GetInstance()->Fill(&onPort1, &m_combo, 1);
  EXPECT_EQ(ComboItems(), (Items{"D", "T", "C", "$W"}));

  // A screen attribute has no control: it always reads port 0 of its screen's device.
  CAttributeInt screenAttribute;
  screenAttribute.SetOwnerScreen(&screen);
  CCurrentCoilDspF::GetInstance()->Fill(&screenAttribute, &m_combo, 1);
  EXPECT_EQ(ComboItems(), (Items{"B", "$B"}));
  EXPECT_EQ(Selection(), 0);

  // A control on no screen, or on a screen without a device, lists nothing.
  CFixtureControl loose(12);
  CAttributeInt unplaced(&loose);
  m_combo.ResetContent();
  CCurrentCoilDspF::GetInstance()->Fill(&unplaced, &m_combo, 1);
  EXPECT_EQ(m_combo.GetCount(), 0);
  // The combo is already empty from the check above, so a count of 0 again means this fill added
  // nothing.
  screen.SetDevice(nullptr);
  CCurrentCoilDspF::GetInstance()->Fill(&onPort1, &m_combo, 1);
  EXPECT_EQ(m_combo.GetCount(), 0);
  CPLCCollection::DeleteInstance();
}

// A page list offers the pages of the project its control belongs to, also after another
// project's screens were made (a File > New that was cancelled, a cloud cover).
TEST_F(FillerTest, PageListsOfferTheirOwnProjectsPages) {
  CScreensList pages;
  // One added screen makes two pages in the expected list, because a new list already starts with
  // one.
  pages.AddNewScreen();
  CFixtureControl control(12, pages.GetFirstScreen());
  CAttributeEnum jumpPage(&control);
  jumpPage.SetPageList(1);
  // Made after the control on purpose: the newest list becomes the shared page name source, and
  // the next check confirms it, since otherwise the test would prove nothing.
  CScreensList other;
  ASSERT_EQ(CScreensList::GetPageNameSource(), &other);
  jumpPage.FillCombo(&m_combo);
  // The other list never had a screen added, so the second name can only come from the control's
  // own project.
  EXPECT_EQ(ComboItems(), (Items{"NewScreen_0", "NewScreen_1"}));
}

}  // namespace
