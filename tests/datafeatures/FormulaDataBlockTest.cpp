// The recipe's block of screen controls: what it places for a given layout (types,
// rectangles, attributes and panel addresses), its width rules, and the view's sequence of
// selection and one undo step around it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlBButton.h"
#include "controls/ControlNumber.h"
#include "controls/ControlTextList.h"
#include "controls/TextMeasure.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/support/ChosenLanguage.h"
#include "platform/win/Locale.h"
#include "project/DefaultAttributes.h"
#include "project/OperateCtrl.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

constexpr int kFX2N = 2001;
constexpr int kModbus = 9000;
constexpr int kPageWidth = 800;

// A 2020 panel whose recipe layout is the one the test gives the recipes: it only notes
// that it was asked to lay them out, and with which flag.
class CLayoutFixtureDevice : public CDeviceCorvaneJVQ2020 {
 public:
  int CompileRecipeTable(int flag) override {
    m_flags.push_back(flag);
    return 0;
  }
  std::vector<int> m_flags;
};

struct tagVariable {
  const char* name;
  DWORD dataType;
  DWORD port;
  DWORD station;
  COLORREF color;
  DWORD integerPlaces;
  DWORD decimalPlaces;
};

int Width(LPCSTR text) {
  int width = 0, height = 0;
  MeasureTextSize("Arial", 14.0f, text, &width, &height);
  return width;
}

class FormulaDataBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    CLanguage::GetInstance().ApplyLanguage();
    if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
    CFontNameDspF::GetInstance()->BuildFontList();
    CDefaultAttributes::GetInstance().LoadDefaults();
    CPLCCollection::DeleteInstance();
    m_device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    m_device.SetPLC(1, CPLCCollection::GetInstance().CreatePLC(kModbus));
    m_screen.SetDevice(&m_device);
    m_screen.SetZoomRate(1.0);
  }
  void TearDown() override {
    SetThreadUILanguage(0);
    platform::SetProcessUILanguage(0);
    CPLCCollection::DeleteInstance();
  }

  // A recipe of the variables, all chosen in order, laid out at (base, words per recipe,
  // first status bit) with the given in-row offsets.
  CFormulaDataList* MakeRecipe(const std::vector<tagVariable>& variables, const std::vector<int>& offsets, WORD base,
                               WORD wordsPerRecipe, WORD statusBit) {
    auto* list = new CFormulaDataList;
    list->SetName("Mix");
    std::vector<DWORD> chosen;
    for (const tagVariable& v : variables) {
      tagFormulaVariable record;
      std::strncpy(record.name, v.name, sizeof(record.name) - 1);
      record.dataType = v.dataType;
      record.port = v.port;
      record.station = v.station;
      record.color = v.color;
      record.integerPlaces = v.integerPlaces;
      record.decimalPlaces = v.decimalPlaces;
      list->AppendNode(new CFormulaDataNode(record));
      chosen.push_back(list->GetNodeAt(list->GetNodeCount() - 1)->GetRecord().id);
    }
    list->SetChosenIds(chosen);
    list->SetLayout(base, wordsPerRecipe, statusBit);
    m_compiled.assign(offsets.size(), tagFormulaCompiledVariable{});
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      m_compiled[i].rowOffset = offsets[i];
      list->GetNodeAt(static_cast<int>(i))->SetCompiled(&m_compiled[i]);
    }
    m_table.AddList(list);
    return list;
  }

  std::vector<CControlBase*> Controls() const {
    std::vector<CControlBase*> controls;
    for (auto* node = m_screen.GetControls().GetHead(); node; node = node->pNext) controls.push_back(node->pItem);
    return controls;
  }

  std::string TypeName(CControlBase* control, bool coil, int type) const {
    CString name;
    const CPLCBase* plc = m_device.GetPLC(control->GetCOMPort());
    if (plc && coil) plc->GetCoilTypeName(type, name);
    if (plc && !coil) plc->GetRegisterTypeName(type, name);
    return name.GetString();
  }

  // One line per control: type, rectangle and what the block set on it.
  std::string Describe(CControlBase* control) const {
    std::string text = std::to_string(control->GetType()) + " " + std::to_string(control->GetX()) + "," +
                       std::to_string(control->GetY()) + " " + std::to_string(control->GetWidth()) + "x" +
                       std::to_string(control->GetHeight());
    const std::string where = " port " + std::to_string(control->GetCOMPort()) + " station " +
                              std::to_string(control->GetPLCStation());
    if (auto* button = dynamic_cast<CControlBButton*>(control))
      return text + " '" + button->GetOffText() + "'/'" + button->GetOnTextOrOff() + "' set " +
             std::to_string(button->GetSetValue()) + where + " " + TypeName(control, true, control->GetCoilType()) +
             std::to_string(control->GetCoilAddr());
    if (auto* number = dynamic_cast<CControlNumber*>(control))
      return text + " fore " + std::to_string(control->GetForeColor()) + where + " " +
             TypeName(control, false, control->GetRegisterType()) + std::to_string(control->GetRegisterAddr()) +
             " var " + std::to_string(number->GetVarType()) + " digits " + std::to_string(number->GetIntegerCount()) +
             "." + std::to_string(number->GetFloatCount());
    if (auto* list = dynamic_cast<CControlTextList*>(control)) {
      CStringArray texts;
      CDWordArray colours;
      list->GetListTexts(texts);
      list->GetListBackColors(colours);
      text += " " + TypeName(control, false, control->GetRegisterType()) + std::to_string(control->GetRegisterAddr());
      for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        text += std::string(" ") + texts[i].GetString() + (i < colours.GetSize() ? "/" + std::to_string(colours[i]) : "");
      return text;
    }
    LPCSTR shown = control->GetText();
    return text + " '" + (shown ? shown : "") + "' fore " + std::to_string(control->GetForeColor()) + " size " +
           std::to_string(control->GetFontSizeIndex());
  }

  std::vector<std::string> DescribeAll() const {
    std::vector<std::string> lines;
    for (CControlBase* control : Controls()) lines.push_back(Describe(control));
    return lines;
  }

  // What a new control shows before the block sets anything.
  CControlBase* Fresh(int type) {
    m_scratch.SetDevice(&m_device);
    return m_scratch.CreateControl(type);
  }

  std::string Rect(int type, int x, int y, int width, int height) const {
    return std::to_string(type) + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) +
           "x" + std::to_string(height);
  }

  language_test::CChosenLanguage m_language{0};
  CLayoutFixtureDevice m_device;
  CScreenBase m_screen{1};
  CScreenBase m_scratch{1};
  CFormulaDataMG m_table;
  std::vector<tagFormulaCompiledVariable> m_compiled;
};

constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00FF00;

}  // namespace

TEST_F(FormulaDataBlock, NothingWithoutAChosenVariable) {
  CFormulaDataList* list = MakeRecipe({{"A", kFormulaSignedWord, 0, 1, 0, 5, 0}}, {0}, 1002, 1, 640);
  list->SetRecipeCount(3);
  list->InitShownRange();

  list->SetChosenIds({});
  EXPECT_FALSE(m_table.AddControlsForCurrentList(&m_screen));
  // An id whose variable is gone places nothing either.
  list->SetChosenIds({77});
  EXPECT_FALSE(list->AddControlsToScreen(&m_screen));
  m_table.SetCurrentIndex(1);
  EXPECT_FALSE(m_table.AddControlsForCurrentList(&m_screen));
  EXPECT_EQ(m_screen.GetControlCount(), 0);
}

TEST_F(FormulaDataBlock, RowsCellsAndAddressesFollowTheLayout) {
  // Two bits share the row's first word; the double word follows it at offset 1.
  CFormulaDataList* list = MakeRecipe({{"Pump", kFormulaBit, 0, 1, kBlue, 1, 0},
                                       {"Valve", kFormulaBit, 0, 1, 0, 1, 0},
                                       {"Level", kFormulaSignedDoubleWord, 1, 3, kGreen, 4, 1}},
                                      {0, 1, 1}, 1002, 3, 640);
  list->SetRecipeCount(5);
  list->SetShownRange(3, 2);
  const int defaultSize = CFontSizeDspF::PointSizeToIndex(14);
  const std::string text = " fore " + std::to_string(Fresh(6)->GetForeColor()) + " size " + std::to_string(defaultSize);
  auto* fresh = static_cast<CControlBButton*>(Fresh(8));
  const std::string button = std::string("'") + fresh->GetOffText() + "'/'" + fresh->GetOnTextOrOff() + "'";

  ASSERT_TRUE(m_table.AddControlsForCurrentList(&m_screen));
  EXPECT_EQ(m_device.m_flags, std::vector<int>{0});

  const int number = Width("123");
  const int pump = std::max(Width("Pump "), 55), valve = std::max(Width("Valve "), 55);
  const int level = std::max(Width("Level "), 55), read = Width("Read999 ");
  const int total = number + pump + valve + level + read;
  const int left = (kPageWidth - total) / 2;
  const int caption = std::max(Width("Current Formula No:"), 55);
  const int cells = left + number, button0 = cells + pump + valve + level;
  const std::string own = " fore 0 size " + std::to_string(defaultSize);
  std::vector<std::string> expected = {
      Rect(6, left, 12, total, 33) + " 'Mix' fore " + std::to_string(Fresh(6)->GetForeColor()) + " size " +
          std::to_string(defaultSize + 1),
      Rect(6, cells, 48, pump, 22) + " 'Pump' fore " + std::to_string(kBlue) + " size " + std::to_string(defaultSize),
      Rect(6, cells + pump, 48, valve, 22) + " 'Valve'" + own,
      Rect(6, cells + pump + valve, 48, level, 22) + " 'Level' fore " + std::to_string(kGreen) + " size " +
          std::to_string(defaultSize),
      Rect(6, button0, 48, read, 22) + " 'Read'" + text,
  };
  // Rows 3 and 4: row bases 2 x 3 + 1002 and 3 x 3 + 1002, status bits 642 and 643.
  for (int row = 3; row <= 4; ++row) {
    const int y = 70 + (row - 3) * 35 + 3;
    const int base = (row - 1) * 3 + 1002;
    expected.push_back(Rect(6, left, y, number, 32) + " '" + std::to_string(row) + "'" + own);
    expected.push_back(Rect(8, cells, y, pump, 32) + " " + button + " set 2 port 0 station 1 $B" +
                       std::to_string(base * 16));
    expected.push_back(Rect(8, cells + pump, y, valve, 32) + " " + button + " set 2 port 0 station 1 $B" +
                       std::to_string(base * 16 + 1));
    expected.push_back(Rect(14, cells + pump + valve, y, level, 32) + " fore " + std::to_string(kGreen) +
                       " port 1 station 3 $W" + std::to_string(base + 1) + " var 3 digits 4.1");
    expected.push_back(Rect(8, button0, y, read, 32) + " 'Read" + std::to_string(row) +
                       "'/'Reading' set 0 port 1 station 3 $B" + std::to_string(640 + row - 1));
  }
  expected.push_back(Rect(6, left, 70 + 2 * 35 + 12, caption, 32) + " 'Current Formula No:'" + text);
  expected.push_back(Rect(16, left + caption, 152, caption / 2, 32) + " $W1001 1/0 2/0 3/0 4/0 5/0 Error/255");
  EXPECT_EQ(DescribeAll(), expected);

  // Every control of the block stays selected.
  EXPECT_EQ(m_screen.GetSelection().GetCount(), static_cast<int>(expected.size()));
  for (CControlBase* control : Controls()) EXPECT_TRUE(control->IsSelected());
}
