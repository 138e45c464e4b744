// The recipe's block of screen controls: what it places for a given layout (types,
// rectangles, attributes and panel addresses), its width rules, and the view's sequence of
// selection and one undo step around it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "devices/compiler/CompileError.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/support/ChosenLanguage.h"
#include "platform/ResourceTestSupport.h"
#include "platform/win/Locale.h"
#include "project/DefaultAttributes.h"
#include "project/OperateCtrl.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace {

constexpr int kFormulaDataBlockFX2N = 2001;
constexpr int kFormulaDataBlockModbus = 9000;
constexpr int kPageWidth = 800;
// What the block leaves between centred texts of neighbouring columns, past a name's blank.
constexpr int kGap = 12;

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
    m_device.SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFormulaDataBlockFX2N));
    m_device.SetPLC(1, CPLCCollection::GetInstance().CreatePLC(kFormulaDataBlockModbus));
    // New controls start on the project's default port: the one with the first PLC.
    m_device.SetSysParam(CDeviceBase::kDefaultComParam, 0);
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
  const int pump = std::max(Width("Pump ") + kGap, 55), valve = std::max(Width("Valve ") + kGap, 55);
  const int level = std::max(Width("Level ") + kGap, 55), read = Width("Read999 ");
  const int total = number + pump + valve + level + read;
  const int left = (kPageWidth - total) / 2;
  const int caption = std::max(Width("Current Formula No:") + kGap, 55);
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

// No rows: the title, the header and the current-number line. The indicator lists the recipe
// count taken as 8 bits: 258 recipes give the entries "1", "2" and "Error".
TEST_F(FormulaDataBlock, NoShownRowsAndTheIndicatorsEntries) {
  CFormulaDataList* list = MakeRecipe({{"A", kFormulaUnsignedWord, 0, 1, 0, 5, 0}}, {0}, 2000, 1, 700);
  list->SetRecipeCount(258);
  list->SetShownRange(1, 0);
  ASSERT_TRUE(list->AddControlsToScreen(&m_screen));

  std::vector<int> types;
  for (CControlBase* control : Controls()) types.push_back(control->GetType());
  EXPECT_EQ(types, (std::vector<int>{6, 6, 6, 6, 16}));
  const std::vector<std::string> lines = DescribeAll();
  const int caption = std::max(Width("Current Formula No:") + kGap, 55);
  EXPECT_EQ(lines[3].substr(0, lines[3].find(" '")), Rect(6, Controls()[3]->GetX(), 82, caption, 32));
  EXPECT_NE(lines[4].find(" $W1999 1/0 2/0 Error/255"), std::string::npos) << lines[4];
}

// The block is centred while it fits the page and starts at its left edge otherwise, the
// whole total counting: with 1191 columns of 55 pixels the total lies just past 65536, which
// as a 16-bit number would have fitted and put the block far left of the page. Twelve
// columns nearly fill the page and the row still ends in its Read button. Nine wide columns
// share the page's width left by the number and Read columns, so the Read button stays whole
// inside the page; the 1191 columns have no such room and keep their width.
TEST_F(FormulaDataBlock, AWideBlockStartsAtTheLeftEdge) {
  const int number = Width("123"), read = Width("Read999 ");
  struct Case {
    int chosen;
    const char* name;
  };
  const int sixteenBitFit = (65536 - number - read) / 55 + 1;
  const Case cases[] = {{1, "Speed"}, {12, "T"}, {9, "Temperature of zone"}, {sixteenBitFit, "T"}};
  for (const Case& k : cases) {
    const int measured = std::max(Width((std::string(k.name) + " ").c_str()) + kGap, 55);
    const int total = number + k.chosen * measured + read;
    const bool fits = total < kPageWidth;
    const bool shared = !fits && k.chosen != sixteenBitFit;
    const int column = shared ? (kPageWidth - number - read) / k.chosen : measured;
    const int left = fits ? (kPageWidth - total) / 2 : 0;
    if (k.chosen == sixteenBitFit) {
      ASSERT_LT(total & 0xFFFF, kPageWidth) << total;
    }

    CScreenBase screen(1);
    screen.SetDevice(&m_device);
    CFormulaDataMG table;
    auto* list = new CFormulaDataList;
    tagFormulaVariable record;
    std::strncpy(record.name, k.name, sizeof(record.name) - 1);
    record.dataType = kFormulaSignedWord;
    list->AppendNode(new CFormulaDataNode(record));
    list->SetChosenIds(std::vector<DWORD>(static_cast<std::size_t>(k.chosen), list->GetNodeAt(0)->GetRecord().id));
    list->SetRecipeCount(1);
    list->SetShownRange(1, k.chosen == sixteenBitFit ? 0 : 1);
    table.AddList(list);
    ASSERT_TRUE(table.AddControlsForCurrentList(&screen));

    CControlBase* title = screen.GetControls().GetHead()->pItem;
    CControlBase* firstName = screen.GetControls().GetHead()->pNext->pItem;
    EXPECT_EQ(title->GetX(), left) << k.chosen;
    EXPECT_EQ(firstName->GetX(), left + number) << k.chosen;
    EXPECT_EQ(firstName->GetWidth(), column) << k.chosen;
    if (k.chosen == sixteenBitFit) continue;
    CControlBase* readButton = nullptr;
    for (auto* node = screen.GetControls().GetHead(); node; node = node->pNext)
      if (node->pItem->GetType() == CControlBButton::kType) readButton = node->pItem;
    ASSERT_NE(readButton, nullptr);
    EXPECT_EQ(readButton->GetX(), left + number + k.chosen * column) << k.chosen;
    EXPECT_EQ(readButton->GetWidth(), read) << k.chosen;
    EXPECT_LE(readButton->GetX() + readButton->GetWidth(), kPageWidth) << k.chosen;
  }
}

// A variable chosen twice has two columns whose cells use the same address.
TEST_F(FormulaDataBlock, AVariableChosenTwiceGetsTwoColumnsOnOneAddress) {
  CFormulaDataList* list = MakeRecipe({{"Flow", kFormulaFloat, 0, 2, kBlue, 3, 2}}, {0}, 1002, 2, 640);
  const DWORD id = list->GetNodeAt(0)->GetRecord().id;
  list->SetChosenIds({id, id});
  list->SetRecipeCount(1);
  list->InitShownRange();
  ASSERT_TRUE(list->AddControlsToScreen(&m_screen));

  std::vector<CControlBase*> cells;
  for (CControlBase* control : Controls())
    if (control->GetType() == CControlNumber::kInputType) cells.push_back(control);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0]->GetRegisterAddr(), 1002);
  EXPECT_EQ(cells[1]->GetRegisterAddr(), 1002);
  EXPECT_EQ(cells[1]->GetX(), cells[0]->GetX() + cells[0]->GetWidth());
}

// A 2020 project with a Modbus PLC on COM1 and two recipes. The first takes words 1000 to
// 1003 and bits 640 to 655; the second, two bits and a signed double word a row, all chosen,
// starts at word 1006 with three words a row and bit 656, and shows its recipe 2.
class C2020RecipeProject {
 public:
  C2020RecipeProject() {
    CLanguage::GetInstance().ApplyLanguage();
    if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
    CDefaultAttributes::GetInstance().LoadDefaults();
    m_project.ReplaceDevice(CDeviceCorvaneJVQ2020::kType);
    m_project.AttachDevice();
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFormulaDataBlockModbus));
    m_project.GetDevice()->SetSysParam(CDeviceBase::kDefaultComParam, 0);
    theApp.SetCurrentProject(&m_project);

    CFormulaDataMG& table = *m_project.GetFormulaDataMG();
    auto* first = new CFormulaDataList;
    tagFormulaVariable word;
    word.dataType = kFormulaSignedWord;
    first->AppendNode(new CFormulaDataNode(word));
    first->SetRecipeCount(2);
    table.AddList(first);
    m_pSecond = new CFormulaDataList;
    m_pSecond->SetName("Batch");
    for (DWORD type : {kFormulaBit, kFormulaBit, kFormulaSignedDoubleWord}) {
      tagFormulaVariable variable;
      variable.dataType = type;
      variable.station = 1;
      std::snprintf(variable.name, sizeof variable.name, "V%u", type);
      m_pSecond->AppendNode(new CFormulaDataNode(variable));
    }
    std::vector<DWORD> chosen;
    for (int i = 0; i < 3; ++i) chosen.push_back(m_pSecond->GetNodeAt(i)->GetRecord().id);
    m_pSecond->SetChosenIds(chosen);
    m_pSecond->SetRecipeCount(4);
    m_pSecond->SetShownRange(2, 1);
    table.AddList(m_pSecond);
    table.SetCurrentIndex(1);
  }
  ~C2020RecipeProject() { theApp.SetCurrentProject(nullptr); }
  C2020RecipeProject(const C2020RecipeProject&) = delete;
  C2020RecipeProject& operator=(const C2020RecipeProject&) = delete;

  CScreenBase* Screen() {
    CScreensList* screens = m_project.GetScreensList();
    return screens->GetScreenCount() ? screens->GetScreenAt(0) : m_project.AddScreen();
  }

  language_test::CChosenLanguage m_language{0};
  CProject m_project;
  CFormulaDataList* m_pSecond = nullptr;
};

// Recipe 2 of the second recipe: row base 1009; its bits 1009 x 16 + 0 and + 1, its double
// word 1009 + 1, its status bit 657; the current number in word 1005.
const char* const kRecipeTwoAddresses[] = {"$B16144", "$B16145", "$W1010", "$B657", "$W1005"};

// The view adds the block as one step that undo takes away whole and redo brings back.
TEST(FormulaDataBlockOn2020, AddressesFollowTheCompiledLayoutAndOneUndoStepRemovesTheBlock) {
  C2020RecipeProject world;
  CScreenBase* screen = world.Screen();
  ASSERT_NE(screen, nullptr);
  CControlBase* before = screen->CreateControl(6);
  COperateCtrl undo;
  undo.SetScreen(screen);
  screen->ClearSelection(nullptr);
  ASSERT_TRUE(world.m_project.GetFormulaDataMG()->AddControlsForCurrentList(screen));
  undo.RecordAddSelected();

  EXPECT_EQ(world.m_pSecond->GetBaseWord(), 1006);
  EXPECT_EQ(world.m_pSecond->GetWordsPerRecipe(), 3);
  EXPECT_EQ(world.m_pSecond->GetFirstStatusBit(), 656);
  const CPLCBase* plc = world.m_project.GetDevice()->GetPLC(0);
  std::vector<std::string> addresses;
  for (auto* node = screen->GetSelection().GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    CString name;
    if (control->GetType() == CControlBButton::kType) {
      plc->GetCoilTypeName(control->GetCoilType(), name);
      addresses.push_back(name.GetString() + std::to_string(control->GetCoilAddr()));
    } else if (control->GetType() != 6) {
      plc->GetRegisterTypeName(control->GetRegisterType(), name);
      addresses.push_back(name.GetString() + std::to_string(control->GetRegisterAddr()));
    }
  }
  EXPECT_EQ(addresses, std::vector<std::string>(std::begin(kRecipeTwoAddresses), std::end(kRecipeTwoAddresses)));

  const int block = screen->GetSelection().GetCount();
  EXPECT_EQ(block, 12);
  EXPECT_FALSE(before->IsSelected());
  ASSERT_EQ(undo.GetUndoCount(), 1);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(screen->GetControlCount(), 1);
  EXPECT_EQ(screen->GetControls().GetHead()->pItem, before);
  ASSERT_TRUE(undo.Redo());
  EXPECT_EQ(screen->GetControlCount(), 1 + block);
  // The row's Read button, tenth of the block, is back with its ID and address.
  CControlBase* read = screen->FindControlById(before->GetID() + 10);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetCoilAddr(), 657);
}

// tvx recipe-block as a user calls it on a saved 2020 project: it prints the compiled layout
// and every control's address, saves the page with the block, and its exit codes tell a
// recipe that places nothing (1) from a wrong command line (2).
TEST(FormulaDataBlockOn2020, TvxRecipeBlockPrintsTheAddressesAndSavesThePage) {
  resource_test::CTemporaryFolder folder;
  const std::string in = (folder / "in.RVLM").string(), out = (folder / "out.RVLM").string();
  const std::string png = (folder / "block.png").string();
  {
    C2020RecipeProject world;
    ASSERT_NE(world.Screen(), nullptr);
    const int size = world.m_project.Save(nullptr, 0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    ASSERT_EQ(world.m_project.Save(bytes.data(), static_cast<UINT>(size)), size);
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
  }
  auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {TAVOLEX_TVX, "recipe-block"});
    return resource_test::Run(arguments, folder.Path());
  };

  const resource_test::RunResult placed = run({in, out, "--screen", "0", "--recipe", "1", "--png", png});
  ASSERT_EQ(placed.exitCode, 0) << placed.out << placed.err;
  EXPECT_NE(placed.out.find("recipe \"Batch\": base word 1006, words per recipe 3, first status bit 656"),
            std::string::npos)
      << placed.out;
  EXPECT_NE(placed.out.find("12 controls added"), std::string::npos) << placed.out;
  std::size_t at = 0;
  for (const char* address : kRecipeTwoAddresses) {
    at = placed.out.find(std::string(" ") + address + "\n", at);
    EXPECT_NE(at, std::string::npos) << address << "\n" << placed.out;
  }
  EXPECT_TRUE(std::filesystem::exists(png));
  const resource_test::RunResult saved =
      resource_test::Run({TAVOLEX_TVX, "edit", out, (folder / "again.RVLM").string(), "--screen", "0", "select-all"},
                         folder.Path());
  EXPECT_NE(saved.out.find("type 16 at"), std::string::npos) << saved.out;

  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  };
  const Case cases[] = {
      {{in, out, "--screen", "0"}, 1},  // the first recipe has no chosen variable
      {{in, out, "--screen", "0", "--recipe", "2"}, 1},
      {{in, out, "--screen", "3"}, 1},
      {{in, out}, 2},
      {{in, out, "--screen", "x"}, 2},
      {{in, out, "--screen", "0", "--colour", "1"}, 2},
  };
  for (const Case& k : cases) EXPECT_EQ(run(k.arguments).exitCode, k.exitCode) << k.arguments.back();
}

// A 240-wide panel (model 3010) and a recipe of three word variables, one of them named in
// letters the code page lacks (kept as a marker of the project's string table): the variable
// columns share the width the number and Read columns leave, so every control of the block
// lies inside the page, each Read button as wide as "Read999 ", nothing is too small for the
// compile, and the marker's header is as wide as the name it draws. The names, wider than
// their shared columns in the default size, are drawn smaller and keep inside their columns
// rather than running into each other.
TEST(FormulaDataBlockOnANarrowPanel, EveryControlFitsThePageWithWholeReadButtons) {
  language_test::CChosenLanguage language{0};
  CLanguage::GetInstance().ApplyLanguage();
  if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
  CFontNameDspF::GetInstance()->BuildFontList();
  CDefaultAttributes::GetInstance().LoadDefaults();
  CProject project;
  ASSERT_EQ(project.ReplaceDevice(3010), 1);
  project.AttachDevice();
  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFormulaDataBlockModbus));
  project.GetDevice()->SetSysParam(CDeviceBase::kDefaultComParam, 0);
  theApp.SetCurrentProject(&project);
  CString marker;
  ASSERT_EQ(CUnicodeStringMG::GetInstance().EncodeText(u"\uC18D\uB3C4\uC124\uC815", marker, FALSE), 1);
  auto* list = new CFormulaDataList;
  list->SetName("Mix");
  std::vector<DWORD> chosen;
  for (const char* name : {"Speed", marker.GetString(), "Pressure"}) {
    tagFormulaVariable variable;
    variable.dataType = kFormulaSignedWord;
    variable.integerPlaces = 5;
    std::strncpy(variable.name, name, sizeof(variable.name) - 1);
    list->AppendNode(new CFormulaDataNode(variable));
    chosen.push_back(list->GetNodeAt(list->GetNodeCount() - 1)->GetRecord().id);
  }
  list->SetChosenIds(chosen);
  list->SetRecipeCount(3);
  list->InitShownRange();
  project.GetFormulaDataMG()->AddList(list);
  CScreensList* screens = project.GetScreensList();
  CScreenBase* screen = screens->GetScreenCount() ? screens->GetScreenAt(0) : project.AddScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetWidth(), 240);
  std::vector<BYTE> saved(static_cast<std::size_t>(project.Save(nullptr, 0)));
  ASSERT_EQ(project.Save(saved.data(), static_cast<UINT>(saved.size())), static_cast<int>(saved.size()));
  ASSERT_TRUE(list->AddControlsToScreen(screen));

  const int read = Width("Read999 ");
  int readButtons = 0, headers = 0;
  for (auto* node = screen->GetControls().GetHead(); node; node = node->pNext) {
    CControlBase* control = node->pItem;
    SCOPED_TRACE(control->GetType());
    EXPECT_GE(control->GetX(), 0);
    EXPECT_GT(control->GetWidth(), 0);
    EXPECT_LE(control->GetX() + control->GetWidth(), 240);
    CCompileError errors;
    control->Validate(&errors);
    for (POSITION at = errors.GetHeadPosition(); at;)
      EXPECT_NE(errors.GetNext(at)->code, CCompileError::kControlTooSmall);
    if (control->GetType() == 6 && control->GetY() == 48) {
      // A name and a blank, as in a column of the full width; the smallest size holds at least
      // the name.
      const std::u16string name(control->GetTextW());
      const int sizeIndex = control->GetFontSizeIndex();
      int padded = 0, bare = 0, high = 0;
      MeasureTextSizeWByIndex(control->GetFontNameIndex(), sizeIndex, (name + u" ").c_str(), &padded, &high);
      MeasureTextSizeWByIndex(control->GetFontNameIndex(), sizeIndex, name.c_str(), &bare, &high);
      EXPECT_LE(sizeIndex == 0 ? bare : padded, control->GetWidth()) << "at size " << sizeIndex;
      ++headers;
    }
    auto* button = dynamic_cast<CControlBButton*>(control);
    if (!button || std::string(button->GetOffText()).rfind("Read", 0) != 0) continue;
    ++readButtons;
    EXPECT_EQ(control->GetWidth(), read);
  }
  EXPECT_EQ(readButtons, 3);
  EXPECT_EQ(headers, 4);  // the three names and "Read"
  // The block starts at the left edge; the marker's header (the third control) is measured on
  // the name it draws, wider than the marker's own letters.
  CControlBase* title = screen->GetControls().GetHead()->pItem;
  EXPECT_EQ(title->GetX(), 0);
  int drawn = 0, height = 0;
  MeasureTextSizeW("Arial", 14.0f, u"\uC18D\uB3C4\uC124\uC815", &drawn, &height);
  int speed = std::max(Width("Speed ") + kGap, 55), named = 0;
  MeasureTextSizeW("Arial", 14.0f, u"\uC18D\uB3C4\uC124\uC815 ", &named, &height);
  named = std::max(named + kGap, 55);
  const int pressure = std::max(Width("Pressure ") + kGap, 55);
  const int room = 240 - Width("123") - read;
  const long long measured = speed + named + pressure;
  CControlBase* header = screen->GetControls().GetHead()->pNext->pNext->pItem;
  EXPECT_EQ(header->GetWidth(), static_cast<int>(named * static_cast<long long>(room) / measured));
  theApp.SetCurrentProject(nullptr);

  // tvx recipe-block places the same block: no control of it is left without width.
  resource_test::CTemporaryFolder folder;
  const std::string in = (folder / "narrow.RVLM").string();
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
  const resource_test::RunResult placed =
      resource_test::Run({TAVOLEX_TVX, "recipe-block", in, (folder / "out.RVLM").string(), "--screen", "0"}, folder.Path());
  ASSERT_EQ(placed.exitCode, 0) << placed.out << placed.err;
  EXPECT_NE(placed.out.find("controls added"), std::string::npos) << placed.out;
  EXPECT_EQ(placed.out.find(" size 0x"), std::string::npos) << placed.out;
}

namespace {

// A project on the model with a Modbus PLC on COM1 and one recipe of three word variables,
// all chosen, `recipes` recipes shown from the first.
struct tagLowPageProject {
  tagLowPageProject(int model, int recipes) {
    CLanguage::GetInstance().ApplyLanguage();
    if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
    CFontNameDspF::GetInstance()->BuildFontList();
    CDefaultAttributes::GetInstance().LoadDefaults();
    EXPECT_EQ(project.ReplaceDevice(model), 1);
    project.AttachDevice();
    project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFormulaDataBlockModbus));
    project.GetDevice()->SetSysParam(CDeviceBase::kDefaultComParam, 0);
    theApp.SetCurrentProject(&project);
    list = new CFormulaDataList;
    list->SetName("Mix");
    std::vector<DWORD> chosen;
    for (const char* name : {"Flow", "Pressure long name", "Valve"}) {
      tagFormulaVariable variable;
      variable.dataType = kFormulaUnsignedWord;
      variable.integerPlaces = 4;
      std::strncpy(variable.name, name, sizeof(variable.name) - 1);
      list->AppendNode(new CFormulaDataNode(variable));
      chosen.push_back(list->GetNodeAt(list->GetNodeCount() - 1)->GetRecord().id);
    }
    list->SetChosenIds(chosen);
    list->SetRecipeCount(static_cast<DWORD>(recipes));
    list->InitShownRange();
    project.GetFormulaDataMG()->AddList(list);
    CScreensList* screens = project.GetScreensList();
    screen = screens->GetScreenCount() ? screens->GetScreenAt(0) : project.AddScreen();
  }
  ~tagLowPageProject() { theApp.SetCurrentProject(nullptr); }
  tagLowPageProject(const tagLowPageProject&) = delete;
  tagLowPageProject& operator=(const tagLowPageProject&) = delete;

  language_test::CChosenLanguage language{0};
  CProject project;
  CFormulaDataList* list = nullptr;
  CScreenBase* screen = nullptr;
};

// The size of a control's text in its own font.
SIZE DrawnText(CControlBase* control) {
  SIZE size{0, 0};
  const LPCWSTR text = control->GetTextW();
  if (text)
    MeasureTextSizeWByIndex(control->GetFontNameIndex(), control->GetFontSizeIndex(), text, &size.cx, &size.cy);
  return size;
}

bool Overlap(CControlBase* a, CControlBase* b) {
  return a->GetX() < b->GetX() + b->GetWidth() && b->GetX() < a->GetX() + a->GetWidth() &&
         a->GetY() < b->GetY() + b->GetHeight() && b->GetY() < a->GetY() + a->GetHeight();
}

}  // namespace

// On a 480 x 272 page six rows do not fit at the full pitch: the rows and the current-number
// line share the height under the header, each still as high as a line of its text, and the project
// compiles. Twelve rows do not fit even so: the block places the rows that fit, as many as
// the editor is told, and still compiles. On the 600 x 1024 page everything has its full
// pitch. On every page the controls lie inside it and overlap nowhere, every text fits its
// control, and the centred header names and the current-number caption keep a gap to their
// neighbours rather than running into them.
TEST(FormulaDataBlockOnALowPage, RowsShareTheHeightAndTheBlockCompiles) {
  struct Case {
    int model;
    int recipes;
    bool allRows;
  };
  const Case cases[] = {{2040, 6, true}, {2040, 3, true}, {2040, 12, false}, {2051, 6, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE("model " + std::to_string(k.model) + ", " + std::to_string(k.recipes) + " recipes");
    tagLowPageProject world(k.model, k.recipes);
    ASSERT_NE(world.screen, nullptr);
    const int width = world.screen->GetWidth(), height = world.screen->GetHeight();
    ASSERT_TRUE(world.list->AddControlsToScreen(world.screen));
    const int placed = world.list->CountBlockRows(world.screen);
    if (k.allRows) EXPECT_EQ(placed, k.recipes);
    else EXPECT_LT(placed, k.recipes);

    std::vector<CControlBase*> controls;
    int readButtons = 0;
    for (auto* node = world.screen->GetControls().GetHead(); node; node = node->pNext) controls.push_back(node->pItem);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      CControlBase* control = controls[i];
      SCOPED_TRACE("control " + std::to_string(i) + " of type " + std::to_string(control->GetType()));
      EXPECT_GE(control->GetX(), 0);
      EXPECT_GE(control->GetY(), 0);
      EXPECT_LE(control->GetX() + control->GetWidth(), width);
      EXPECT_LE(control->GetY() + control->GetHeight(), height);
      const SIZE text = DrawnText(control);
      EXPECT_LE(text.cx, control->GetWidth());
      // The title and the header keep their fixed heights; the rows and the current-number
      // line are what a low page squeezes.
      if (control->GetY() >= 70) {
        EXPECT_LE(text.cy, control->GetHeight());
      }
      for (std::size_t j = i + 1; j < controls.size(); ++j) EXPECT_FALSE(Overlap(control, controls[j])) << "and " << j;
      auto* button = dynamic_cast<CControlBButton*>(control);
      if (button && std::string(button->GetOffText()).rfind("Read", 0) == 0) ++readButtons;
    }
    EXPECT_EQ(readButtons, placed);
    // The three names (after the title) and the caption, second from last.
    for (std::size_t i : {std::size_t{1}, std::size_t{2}, std::size_t{3}, controls.size() - 2})
      EXPECT_GE(controls[i]->GetWidth() - DrawnText(controls[i]).cx, kGap) << "control " << i;
    CCompileError errors;
    world.project.CheckAll(&errors);
    for (POSITION at = errors.GetHeadPosition(); at;) {
      const tagCompileErrorEntry* entry = errors.GetNext(at);
      ADD_FAILURE() << "compile error " << entry->code << " on a control of type "
                    << (entry->control ? entry->control->GetType() : -1);
    }
  }
}
