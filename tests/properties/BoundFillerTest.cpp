// The fillers the attribute groups bind, the combo lists of Bool and Enum attributes, and the
// font values of new and of older controls.
#include <memory>

#include "FillerTestSupport.h"
#include "datafeatures/GlobalAttributes.h"
#include "project/AttributeBool.h"
#include "project/AttributeEnum.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DefaultAttributes.h"
#include "project/DisplayAttributes.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"
#include "properties/PenStyleDspF.h"

namespace {

using filler_test::CFixtureControl;
using filler_test::FillerTest;
using filler_test::Items;

// Each row stores a value in a bound attribute, lets FillEditor fill the combo through whatever
// filler is bound, and compares the entry count and the chosen text.
TEST_F(FillerTest, GroupsBindTheirFillers) {
  CFixtureControl control(12);
  // The value is what the attribute stores, not what the user reads: line width 2 shows as "3",
  // and port 1 shows as "COM2".
  const struct {
    const char* name;
    CAttributeBase* attribute;
    int value;
    size_t count;
    const char* selected;
  } cases[] = {
      {"line width", control.GetDisplayAttributes()->GetBound(CDisplayAttributes::kLineWidth), 2, 9, "3"},
      {"line style", control.GetDisplayAttributes()->GetBound(CDisplayAttributes::kLineStyle), 1, 6, "Dash --------"},
      {"font size", control.GetDisplayAttributes()->GetBound(CDisplayAttributes::kFontSize), 5, 75, "12"},
      {"text align", control.GetDisplayAttributes()->GetBound(CDisplayAttributes::kTextAlign), 4, 9, "Middle Center"},
      {"lock", control.GetCustomAttributes()->GetBound(CCustomAttributes::kLock), 1, 2, "Locked"},
      {"permissions", control.GetCustomAttributes()->GetBound(CCustomAttributes::kOpePermissions), 2, 7,
       "System Permission2"},
      {"port", control.GetDataAttributes()->GetBound(CDataAttributes::kCOMPort), 1, 3, "COM2"},
      {"bool", control.GetDisplayAttributes()->GetBound(CDisplayAttributes::kTransparent), 1, 2, "Yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.attribute, nullptr);
    c.attribute->SetInt(c.value);
    // A Bool attribute takes its value through SetBool as a SHORT, so the bool row gets this extra
    // call.
    if (c.attribute->GetType() == CAttributeBase::kTypeBool) c.attribute->SetBool(static_cast<SHORT>(c.value));
    c.attribute->FillEditor(&m_combo, 1);
    const Items items = ComboItems();
    EXPECT_EQ(items.size(), c.count);
    // With nothing selected the index is -1, which the cast below would turn into a huge
    // subscript, so the test has to stop here.
    ASSERT_GE(Selection(), 0);
    EXPECT_EQ(items[static_cast<size_t>(Selection())], c.selected);
  }
  // Binding again after a clone gives the copy the same fillers.
  std::unique_ptr<CAttrList> copy(control.GetCustomAttributes()->Clone(&control));
  // The pointers are compared, so the copy must share the very same filler object, not hold an
  // equal one.
  EXPECT_EQ(copy->GetAttributeAt(CCustomAttributes::kLock)->GetFiller(),
            control.GetCustomAttributes()->GetBound(CCustomAttributes::kLock)->GetFiller());
}

TEST_F(FillerTest, BoolAndEnumFillTheirOwnCombo) {
  CAttributeBool plain;
  plain.SetBool(1);
  plain.FillCombo(&m_combo);
  EXPECT_EQ(ComboItems(), (Items{"No", "Yes"}));
  EXPECT_EQ(Selection(), 1);
  CAttributeBool own;
  // A null text keeps the default for that side: "Off" replaces "No", while "Yes" stays.
  own.SetTexts("Off", nullptr);
  own.FillCombo(&m_combo);
  // The combo still held the entries of the first fill; finding exactly two shows that FillCombo
  // replaces the old content.
  EXPECT_EQ(ComboItems(), (Items{"Off", "Yes"}));
  EXPECT_EQ(Selection(), 0);

  CAttributeEnum choice;
  const LPCSTR texts[] = {"a", "b", "c"};
  choice.SetItemsFromList(texts, 3);
  choice.SetItemsFromList(texts, 2);  // "c" stays in the list but is not counted
  choice.SetInt(1);
  choice.FillCombo(&m_combo);
  EXPECT_EQ(ComboItems(), (Items{"a", "b"}));
  EXPECT_EQ(Selection(), 1);
}

TEST_F(FillerTest, EnumLearnsItsItemsFromItsFiller) {
  CAttributeEnum style;
  // The items are loaded from this filler, so it has to be set before LoadItemsFromFiller runs.
  style.SetFiller(CPenStyleDspF::GetInstance());
  style.SetInt(2);
  style.LoadItemsFromFiller(&m_combo);
  ASSERT_EQ(style.GetItemCount(), 6);
  EXPECT_STREQ(style.GetItem(0), "Solid ________");
  EXPECT_STREQ(style.GetItem(5), "Null");
  CString text;
  style.ToText(text);
  // ToText uses the stored value as a position in the loaded items: 0 is solid, 1 is dash, 2 is
  // dot.
  EXPECT_EQ(text, "Dot ..........");
}

// The control gets no font call of its own, so the defaults and the font list must be ready before
// it is constructed.
TEST_F(FillerTest, NewControlTakesTheDefaultFont) {
  CDefaultAttributes::GetInstance().LoadDefaults();
  CFontNameDspF::GetInstance()->BuildFontList();
  CFixtureControl control(12);
  // The control keeps indices only; they are turned back into a name and a point size for the
  // comparison.
  EXPECT_EQ(CFontNameDspF::GetInstance()->GetFontName(control.GetFontNameIndex()), CDefaultAttributes::kEnglishFontName);
  EXPECT_EQ(CFontSizeDspF::IndexToPointSize(control.GetFontSizeIndex(), 0), CDefaultAttributes::kEnglishFontSize);
}

TEST_F(FillerTest, OlderFilesConvertTheirFontSizes) {
  CGlobalAttributes& global = CGlobalAttributes::GetInstance();
  // The change lies between 2.20 and 2.21: index 15 becomes 23 on loading under 2.20 but stays 15
  // under 2.21.
  const struct {
    double version;
    int stored;
    int loaded;
  } cases[] = {
      {2.20, 15, 23},  // 48 points in the older list
      {2.20, 6, 6},    // 14 points in both
      {2.20, 16, 35},  // 72 points
      {2.21, 15, 15},
      {4.87, 16, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    CFixtureControl control(12);
    control.SetFontSizeIndex(c.stored);
    CAttrList& display = *control.GetDisplayAttributes();
    // Save with a null buffer only returns the size needed; the second call writes the record.
    std::vector<BYTE> record(static_cast<size_t>(display.Save(nullptr, 0)));
    display.Save(record.data(), static_cast<UINT>(record.size()));
    // Load converts by the global project version, so it is set before loading. The record itself
    // holds the index as stored.
    global.SetProjectVersion(c.version);
    CFixtureControl loaded(12);
    EXPECT_EQ(loaded.GetDisplayAttributes()->Load(record.data(), static_cast<UINT>(record.size())),
              static_cast<int>(record.size()));
    EXPECT_EQ(loaded.GetFontSizeIndex(), c.loaded) << c.stored;
  }
  // The version lives in a singleton that outlasts this test. The loop uses only EXPECT checks, so
  // a failed row still reaches this reset.
  global.SetProjectVersion(0.0);
}

}  // namespace
