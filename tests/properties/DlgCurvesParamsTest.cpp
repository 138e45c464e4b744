// The trend curve's channel dialog driven through the modal hook: the rows it opens on, the
// variable type switch, the table commands, the block OK builds; then the "Curve Data" row's
// filler on a curve of a real project.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlCurve.h"
#include "controls/CurveRecords.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ComboBoxControl.h"
#include "project/AttributeBase.h"
#include "project/DataAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/CurveCurvesParamsDspF.h"
#include "properties/DlgCurvesParams.h"
#include "CellListChoice.h"

namespace curve_channels_test {
namespace {

using namespace dialog_test;
using Bytes = std::vector<BYTE>;
using Dialog = CDlgCurvesParams;
using Table = COM_GUI_EX::CGUIEXCtrlList;

constexpr int kFX2N = 2001;    // port 0's PLC: the lists every channel offers
constexpr int kModbus = 9000;  // ports 1 and 2

void Click(HWND dialog, UINT id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::string Cell(Table& table, int row, int column) { return table.GetItemText(row, column).GetString(); }

void Choose(Table& table, int row, int column, const std::string& text) {
  ASSERT_TRUE(properties_test::ChooseInCellList(table, row, column, text)) << text;
}

void PutU16(Bytes& bytes, std::size_t at, WORD value) { std::memcpy(&bytes[at], &value, 2); }
void PutU32(Bytes& bytes, std::size_t at, DWORD value) { std::memcpy(&bytes[at], &value, 4); }
void PutF64(Bytes& bytes, std::size_t at, double value) { std::memcpy(&bytes[at], &value, 8); }

class CurveChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_project.ReplaceDevice(2020), 1);
    const int models[3] = {kFX2N, kModbus, kModbus};
    for (int port = 0; port < 3; ++port)
      m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(models[port]));
    m_project.AttachDevice();
    m_project.SetSystemParameter(CDeviceBase::kDefaultComParam, 1);
    m_project.SetSystemParameter(CDeviceBase::kDefaultStationParam, 7);
    theApp.SetCurrentProject(&m_project);
    m_screen = m_project.GetScreensList()->GetScreenAt(0);
    ASSERT_NE(m_screen, nullptr);
    m_curve = std::make_unique<CControlCurve>(m_screen, 1);
  }
  void TearDown() override {
    m_curve.reset();
    theApp.SetCurrentProject(nullptr);
  }

  // Runs the dialog on `data` with the script (which ends it); the built block, empty for none.
  Bytes Run(const tagCurveData* data, const std::function<void(Dialog&, HWND)>& script, INT_PTR* result = nullptr) {
    Dialog dialog(m_curve.get(), data, nullptr);
    m_driver.script = [&](HWND window) { script(dialog, window); };
    dialog.InitModal(nullptr);
    const INT_PTR ended = dialog.DoModal();
    if (result) *result = ended;
    const Bytes* block = ended == IDOK ? dialog.BuildCurveData() : nullptr;
    return block ? *block : Bytes{};
  }

  std::string Text(UINT id) { return CLanguage::GetInstance().LoadText(id); }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CProject m_project;
  CScreenBase* m_screen = nullptr;
  std::unique_ptr<CControlCurve> m_curve;
};

// Two channels come back as the fixed bytes the compiler and the panel read: the header
// (size, labels shown, version 2, legend at the top, count) and 96 bytes each, the 40-byte
// name cut to 31 and the preview bytes zero whatever the incoming block held.
TEST_F(CurveChannels, TwoChannelsBuildTheFixedBlock) {
  tagCurveData data;
  data.displayLabel = 0;
  data.labelPos = 0;
  tagCurveChannel word;
  std::strcpy(word.name, "Tank");
  word.port = 2;
  word.station = 5;
  word.dataType = 1;
  word.address = 1234;
  word.varType = 3;
  word.colour = 0x112233;
  word.minValue = -2.5;
  word.maxValue = 400;
  word.previewValid = 1;
  word.previewX[0] = 77;
  tagCurveChannel bit;
  bit.varType = 0;
  bit.dataType = 1;
  bit.address = 9;
  bit.colour = 0x445566;
  bit.minValue = -1;
  bit.maxValue = 2;
  data.channels = {word, bit};
  const std::string longName(40, 'n');
  const Bytes block = Run(&data, [&](Dialog& dialog, HWND window) {
    Table& table = *dialog.GetTable();
    ASSERT_EQ(table.GetItemCount(), 2);
    ASSERT_GE(dialog.GetRegisterNames().size(), 2u);
    ASSERT_GE(dialog.GetCoilNames().size(), 2u);
    EXPECT_EQ(Cell(table, 0, Dialog::kPortColumn), "COM3");
    EXPECT_EQ(Cell(table, 0, Dialog::kDataTypeColumn), dialog.GetRegisterNames()[1].GetString());
    EXPECT_EQ(Cell(table, 1, Dialog::kDataTypeColumn), dialog.GetCoilNames()[1].GetString());
    EXPECT_EQ(Cell(table, 0, Dialog::kMinColumn), "-2.5");
    table.SetItemText(1, Dialog::kNameColumn, longName.c_str());
    Click(window, Dialog::kDisplayLabelId);
    SendMessageA(GetDlgItem(window, Dialog::kLabelPosId), CB_SETCURSEL, 1, 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(Dialog::kLabelPosId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, Dialog::kLabelPosId)));
    Click(window, IDOK);
  });
  Bytes expected(16 + 2 * 96, 0);
  PutU32(expected, 0, 16 + 2 * 96);
  PutU16(expected, 4, 1);
  PutU16(expected, 6, 2);
  PutU32(expected, 8, 1);
  PutU32(expected, 12, 2);
  std::memcpy(&expected[16], "Tank", 4);
  PutU16(expected, 16 + 32, 2);
  PutU16(expected, 16 + 34, 5);
  PutU32(expected, 16 + 36, 1);
  PutU32(expected, 16 + 40, 1234);
  PutU32(expected, 16 + 44, 3);
  PutU32(expected, 16 + 48, 0x112233);
  PutF64(expected, 16 + 56, -2.5);
  PutF64(expected, 16 + 64, 400);
  const std::size_t second = 16 + 96;
  std::memset(&expected[second], 'n', 31);
  PutU32(expected, second + 36, 1);
  PutU32(expected, second + 40, 9);
  PutU32(expected, second + 44, 0);
  PutU32(expected, second + 48, 0x445566);
  PutF64(expected, second + 56, -1);
  PutF64(expected, second + 64, 2);
  EXPECT_EQ(block, expected);
}

// A curve without channels opens on five default channels: the project's default port and
// station, its PLC's default register area, curve colours 0 to 4; OK stores those colours.
TEST_F(CurveChannels, NoChannelsOpenOnFiveDefaults) {
  tagCurveData empty;
  const Bytes block = Run(&empty, [&](Dialog& dialog, HWND window) {
    Table& table = *dialog.GetTable();
    ASSERT_EQ(table.GetItemCount(), Dialog::kDefaultChannels);
    const std::string registerName =
        dialog.GetRegisterNames()[static_cast<std::size_t>(m_screen->GetPortDefaultRegisterType(1))].GetString();
    for (int row = 0; row < Dialog::kDefaultChannels; ++row) {
      EXPECT_EQ(table.GetCellBkColor(row, Dialog::kColourColumn), GetCurveDefaultColor(row));
      EXPECT_EQ(Cell(table, row, Dialog::kPortColumn), "COM2");
      EXPECT_EQ(Cell(table, row, Dialog::kStationColumn), "7");
      EXPECT_EQ(Cell(table, row, Dialog::kVarTypeColumn), Text(6602));
      EXPECT_EQ(Cell(table, row, Dialog::kDataTypeColumn), registerName);
      EXPECT_EQ(table.GetCellImage(row, 0), row == 0 ? 1 : 0);
    }
    Click(window, IDOK);
  });
  tagCurveData built;
  ASSERT_TRUE(built.Read(block.data(), static_cast<UINT>(block.size())));
  ASSERT_EQ(built.channels.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(built.channels[i].colour, GetCurveDefaultColor(i));
    EXPECT_EQ(built.channels[i].port, 1);
    EXPECT_EQ(built.channels[i].station, 7);
    EXPECT_EQ(built.channels[i].varType, 1u);
    EXPECT_LT(built.channels[i].minValue, built.channels[i].maxValue);
  }
}

// On a default port whose PLC counts its registers from 40001, the default channels and an
// added one start on register 40001 rather than on an address the PLC does not have.
TEST_F(CurveChannels, DefaultChannelsStartOnTheFirstRegisterThePlcHas) {
  m_project.GetDevice()->SetPLC(1, CPLCCollection::GetInstance().CreatePLC(9002));
  tagCurveData empty;
  std::vector<std::string> addresses;
  Run(&empty, [&](Dialog& dialog, HWND window) {
    Click(window, Dialog::kAddId);
    Table& table = *dialog.GetTable();
    for (int row = 0; row < table.GetItemCount(); ++row) addresses.push_back(Cell(table, row, Dialog::kAddressColumn));
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(addresses, std::vector<std::string>(Dialog::kDefaultChannels + 1, "40001"));
}

// Signed Word to Bit takes the coil area of the same name, or the first coil area; back to a
// word type takes the register area of that name. The lists are port 0's on every port.
TEST_F(CurveChannels, VariableTypeSwitchRemapsTheDataType) {
  Run(nullptr, [&](Dialog& dialog, HWND window) {
    const std::vector<CString>& registers = dialog.GetRegisterNames();
    const std::vector<CString>& coils = dialog.GetCoilNames();
    ASSERT_FALSE(coils.empty());
    // An area named in both lists (a timer or counter) and one that only words have.
    std::string shared, wordOnly;
    for (const CString& name : registers) {
      bool inCoils = false;
      for (const CString& coil : coils) inCoils = inCoils || coil == name;
      std::string& slot = inCoils ? shared : wordOnly;
      if (slot.empty()) slot = name.GetString();
    }
    ASSERT_FALSE(shared.empty());
    ASSERT_FALSE(wordOnly.empty());
    Table& table = *dialog.GetTable();
    Choose(table, 0, Dialog::kDataTypeColumn, shared);
    Choose(table, 1, Dialog::kDataTypeColumn, wordOnly);
    for (int row : {0, 1}) Choose(table, row, Dialog::kVarTypeColumn, Text(6601));
    EXPECT_EQ(Cell(table, 0, Dialog::kDataTypeColumn), shared);
    EXPECT_EQ(Cell(table, 1, Dialog::kDataTypeColumn), coils[0].GetString());
    // The bit row's list is now the coil list.
    Choose(table, 1, Dialog::kDataTypeColumn, coils.back().GetString());
    EXPECT_EQ(Cell(table, 1, Dialog::kDataTypeColumn), coils.back().GetString());
    Choose(table, 0, Dialog::kVarTypeColumn, Text(6605));
    EXPECT_EQ(Cell(table, 0, Dialog::kDataTypeColumn), shared);
    Click(window, IDCANCEL);
  });
}

// Remove takes the current row and gives row 0 the marker, also when row 0 went. A row whose
// required cell is empty is not dropped unseen: OK names the cell's column and the dialog
// stays open until the row is whole or removed; with every row removed nothing is built.
TEST_F(CurveChannels, RemoveAndIncompleteRows) {
  INT_PTR result = 0;
  m_driver.answers = {IDOK, IDOK, IDOK};
  std::vector<bool> openAfterOk;
  const Bytes block = Run(nullptr, [&](Dialog& dialog, HWND window) {
    Table& table = *dialog.GetTable();
    ClickCell(window, Dialog::kTableId, 3, Dialog::kStationColumn);
    EXPECT_EQ(dialog.GetCurrentRow(), 3);
    table.SetItemText(4, Dialog::kNameColumn, "last");
    Click(window, Dialog::kRemoveId);
    EXPECT_EQ(table.GetItemCount(), 4);
    EXPECT_EQ(dialog.GetCurrentRow(), 0);
    EXPECT_EQ(Cell(table, 3, Dialog::kNameColumn), "last");
    table.SetItemText(0, Dialog::kNameColumn, "first");
    Click(window, Dialog::kRemoveId);
    EXPECT_EQ(Cell(table, 0, Dialog::kNameColumn), "");
    EXPECT_EQ(table.GetCellImage(0, 0), 1);
    EXPECT_EQ(dialog.GetCurrentRow(), 0);
    // A click past the colour column or below the rows changes nothing.
    ClickCell(window, Dialog::kTableId, 1, Dialog::kNameColumn);
    ClickCell(window, Dialog::kTableId, 9, Dialog::kStationColumn);
    EXPECT_EQ(dialog.GetCurrentRow(), 0);
    table.SetItemText(0, Dialog::kAddressColumn, " ");
    table.SetItemText(1, Dialog::kMinColumn, "");
    table.SetItemText(2, Dialog::kPortColumn, "");
    for (int row = 0; row < 3; ++row) {
      Click(window, IDOK);
      openAfterOk.push_back(!IsEnded(window));
      Click(window, Dialog::kRemoveId);
    }
    EXPECT_EQ(table.GetItemCount(), 0);
    Click(window, IDOK);
  }, &result);
  EXPECT_EQ(openAfterOk, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Please input valid data. (Data Address)",
                                                      "Please input valid data. (Min Value)",
                                                      "Please input valid data. (Port)"}));
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(block.empty());
  // Every row removed: OK builds nothing either.
  EXPECT_TRUE(Run(nullptr, [](Dialog& dialog, HWND window) {
                while (dialog.GetTable()->GetItemCount() > 0) Click(window, Dialog::kRemoveId);
                Click(window, Dialog::kRemoveId);
                Click(window, IDOK);
              }).empty());
}

// Every variable type chosen from the cell's list is kept on OK, Float (whose list text ends
// in a blank) as well as the others, and shows again when the block is opened anew.
TEST_F(CurveChannels, EveryChosenVariableTypeIsKept) {
  std::vector<std::string> names;
  const Bytes block = Run(nullptr, [&](Dialog& dialog, HWND window) {
    Table& table = *dialog.GetTable();
    for (const CString& name : dialog.GetVarTypeNames()) names.push_back(name.GetString());
    while (table.GetItemCount() < static_cast<int>(names.size())) Click(window, Dialog::kAddId);
    for (std::size_t type = 0; type < names.size(); ++type) Choose(table, static_cast<int>(type), Dialog::kVarTypeColumn, names[type]);
    Click(window, IDOK);
  });
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names[5], Text(6606));
  tagCurveData built;
  ASSERT_TRUE(built.Read(block.data(), static_cast<UINT>(block.size())));
  ASSERT_EQ(built.channels.size(), names.size());
  for (std::size_t type = 0; type < names.size(); ++type) EXPECT_EQ(built.channels[type].varType, type) << names[type];
  Run(&built, [&](Dialog& dialog, HWND window) {
    for (std::size_t type = 0; type < names.size(); ++type)
      EXPECT_EQ(Cell(*dialog.GetTable(), static_cast<int>(type), Dialog::kVarTypeColumn), names[type]);
    Click(window, IDCANCEL);
  });
}

// Add appends a default channel and makes it current; Reset gives five defaults again. Text
// that is no number in a number cell is refused with its column's name, the dialog stays open
// with the text as typed, and the corrected channel is kept whole.
TEST_F(CurveChannels, AddResetAndNumbers) {
  struct Typed {
    int column;
    const char* bad;
    const char* good;
  };
  const Typed typed[] = {{Dialog::kStationColumn, "x", "7"},
                         {Dialog::kAddressColumn, "12a", "4096"},
                         {Dialog::kMinColumn, "1.5.2", "-2.5"},
                         {Dialog::kMaxColumn, "abc", "1e3"}};
  m_driver.answers = {IDOK, IDOK, IDOK, IDOK};
  std::vector<std::string> kept;
  const Bytes block = Run(nullptr, [&](Dialog& dialog, HWND window) {
    Table& table = *dialog.GetTable();
    Click(window, Dialog::kAddId);
    EXPECT_EQ(table.GetItemCount(), 6);
    EXPECT_EQ(dialog.GetCurrentRow(), 5);
    EXPECT_EQ(table.GetCellBkColor(5, Dialog::kColourColumn), GetCurveDefaultColor(5));
    Click(window, Dialog::kResetId);
    EXPECT_EQ(table.GetItemCount(), 5);
    EXPECT_EQ(dialog.GetCurrentRow(), 0);
    for (const Typed& cell : typed) {
      table.SetItemText(0, cell.column, cell.bad);
      Click(window, IDOK);
      EXPECT_FALSE(IsEnded(window)) << cell.bad;
      kept.push_back(Cell(table, 0, cell.column));
      table.SetItemText(0, cell.column, cell.good);
    }
    Click(window, IDOK);
  });
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Please input valid data. (Station)",
                                                      "Please input valid data. (Data Address)",
                                                      "Please input valid data. (Min Value)",
                                                      "Please input valid data. (Max Value)"}));
  EXPECT_EQ(kept, (std::vector<std::string>{"x", "12a", "1.5.2", "abc"}));
  tagCurveData built;
  ASSERT_TRUE(built.Read(block.data(), static_cast<UINT>(block.size())));
  ASSERT_EQ(built.channels.size(), 5u);
  EXPECT_EQ(built.channels[0].station, 7);
  EXPECT_EQ(built.channels[0].address, 4096u);
  EXPECT_EQ(built.channels[0].minValue, -2.5);
  EXPECT_EQ(built.channels[0].maxValue, 1000.0);
}

// A station the channel's byte cannot hold is refused with the field's message and the
// dialog stays open; 255 is kept as typed.
TEST_F(CurveChannels, StationAboveTheByteIsRefused) {
  m_driver.answers = {IDOK};
  bool stayedOpen = false;
  const Bytes block = Run(nullptr, [&](Dialog& dialog, HWND window) {
    Table& table = *dialog.GetTable();
    table.SetItemText(1, Dialog::kStationColumn, "256");
    Click(window, IDOK);
    stayedOpen = !IsEnded(window);
    table.SetItemText(1, Dialog::kStationColumn, "255");
    Click(window, IDOK);
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Please input valid data. (Station)"}));
  tagCurveData built;
  ASSERT_TRUE(built.Read(block.data(), static_cast<UINT>(block.size())));
  ASSERT_GE(built.channels.size(), 2u);
  EXPECT_EQ(built.channels[1].station, 255);
}

// The row's button opens the dialog on the curve's channels: Cancel and an OK without any
// complete channel keep the stored block, an added channel is stored and survives a save and
// load of the control; a multiple selection has no owner control and opens nothing.
TEST_F(CurveChannels, CurveDataRowStoresTheBlockOnOk) {
  CAttributeBase* row = nullptr;
  for (auto* node = m_curve->GetDataAttributes()->GetHeadNode(); node; node = node->pNext)
    if (node->pItem && node->pItem->IsNamed(7704)) row = node->pItem;
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetFiller(), CCurveCurvesParamsDspF::GetInstance());
  const Bytes before = m_curve->GetCurveDataBytes();
  CWnd owner;
  int opened = 0;
  m_driver.script = [&](HWND window) {
    ++opened;
    auto* table = static_cast<Table*>(CWnd::FromHandlePermanent(GetDlgItem(window, Dialog::kTableId)));
    ASSERT_NE(table, nullptr);
    if (opened == 1) return Click(window, IDCANCEL);
    if (opened == 2) {
      while (table->GetItemCount() > 0) Click(window, Dialog::kRemoveId);
      return Click(window, IDOK);
    }
    Click(window, Dialog::kAddId);
    table->SetItemText(table->GetItemCount() - 1, Dialog::kAddressColumn, "250");
    Click(window, IDOK);
  };
  EXPECT_EQ(row->FillEditor(&owner, 1), 0);
  EXPECT_EQ(row->FillEditor(&owner, 1), 0);
  EXPECT_EQ(m_curve->GetCurveDataBytes(), before);
  EXPECT_EQ(row->FillEditor(&owner, 1), 1);
  const tagCurveData* stored = m_curve->GetCurveData();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->channels.size(), 4u);
  EXPECT_EQ(stored->channels[3].address, 250u);

  const Bytes record = device_test::SaveBytes(*m_curve);
  CControlCurve loaded(m_screen, 0);
  ASSERT_EQ(loaded.Load(record.data(), static_cast<UINT>(record.size())), static_cast<int>(record.size()));
  EXPECT_EQ(loaded.GetCurveDataBytes(), m_curve->GetCurveDataBytes());

  std::unique_ptr<CAttributeBase> merged(row->Clone(nullptr));
  merged->SetFiller(row->GetFiller());
  EXPECT_EQ(merged->FillEditor(&owner, 1), 0);
  EXPECT_EQ(opened, 3);
}

}  // namespace
}  // namespace curve_channels_test
