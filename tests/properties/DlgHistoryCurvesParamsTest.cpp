// The history curve channels dialog on a project with three data-saving items (two of one
// label): defaults, the block OK builds, stored rows, the dynamic axis mode with its two
// register records, and the "Curve Data" filler on history curves and one-day curves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveDay.h"
#include "controls/CurveRecords.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/DlgSystemCtrlArea.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "project/DataAttributes.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "properties/DlgHistoryCurvesParams.h"
#include "properties/HistoryCurveParamsDspF.h"
#include "CellListChoice.h"

namespace {

using namespace dialog_test;
using Dlg = CDlgHistoryCurvesParams;

struct tagChannelRow {
  std::string item;
  std::string min;
  std::string max;
  COLORREF color;
  bool operator==(const tagChannelRow&) const = default;
};

std::vector<tagChannelRow> ChannelRows(COM_GUI_EX::CGUIEXCtrlList& table) {
  std::vector<tagChannelRow> rows;
  for (int row = 0; row < table.GetItemCount(); ++row) {
    rows.push_back({table.GetItemText(row, Dlg::kItemColumn).GetString(), table.GetItemText(row, Dlg::kMinColumn).GetString(),
                    table.GetItemText(row, Dlg::kMaxColumn).GetString(), table.GetCellBkColor(row, Dlg::kColorColumn)});
  }
  return rows;
}

void Press(HWND dialog, UINT id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

tagHistoryCurveEntry Channel(DWORD id, double min, double max, COLORREF colour) {
  tagHistoryCurveEntry entry;
  entry.nodeId = id;
  entry.min = min;
  entry.max = max;
  entry.colour = colour;
  return entry;
}

class HistoryCurveChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_project.ReplaceDevice(2020), 1);
    for (int port = 0; port < 3; ++port) m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(2001));
    m_project.AttachDevice();
    theApp.SetCurrentProject(&m_project);
    for (const char* name : {"Temp", "Temp", "Flow"}) {
      auto node = std::make_unique<CHistoryDataNode>();
      node->SetName(name);
      node->Info().dataType = 1;
      ASSERT_TRUE(m_project.GetHistoryDataMG()->AppendNode(std::move(node)));
    }
  }
  void TearDown() override { theApp.SetCurrentProject(nullptr); }
  DWORD IdOf(int item) { return static_cast<DWORD>(m_project.GetHistoryDataMG()->GetNodeAt(item)->Info().nodeId); }

  INT_PTR Run(Dlg& dialog, const std::function<void(Dlg&, HWND)>& script) {
    m_driver.script = [&](HWND window) { script(dialog, window); };
    dialog.InitModal(nullptr);
    return dialog.DoModal();
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CProject m_project;
};

}  // namespace

// No block: three empty rows from 0 to 100 in the first three curve colours; OK with every
// item cell empty builds no block.
TEST_F(HistoryCurveChannels, NoBlockOpensThreeDefaultRowsAndBuildsNothing) {
  Dlg dialog(nullptr, nullptr);
  EXPECT_EQ(Run(dialog, [](Dlg& d, HWND window) {
    std::vector<tagChannelRow> expected;
    for (int i = 0; i < 3; ++i) expected.push_back({"", "0", "100", GetCurveDefaultColor(i)});
    EXPECT_EQ(ChannelRows(*d.GetTable()), expected);
    EXPECT_EQ(d.GetCurrentRow(), 0);
    EXPECT_EQ(d.GetMode(), 0);
    Press(window, IDOK);
  }), IDOK);
  EXPECT_EQ(dialog.BuildCurveData(), nullptr);
}

// Two channels: 8 + 72 n bytes; the label shared by two items takes the later item's id; a
// typed range that is no number is refused with its column's name and kept as typed until
// corrected; a stored colour 0 shows (and stays) the colour of its place; a channel whose item
// is gone shows no item and is refused, at its row, until it is removed.
TEST_F(HistoryCurveChannels, ChannelsBuildTheBlock) {
  tagHistoryCurveData stored;
  stored.entries = {Channel(IdOf(2), -5, 50, 0), Channel(4242, 0, 1, RGB(1, 1, 1))};
  Dlg dialog(&stored, nullptr);
  m_driver.answers = {IDOK, IDOK};
  Run(dialog, [&](Dlg& d, HWND window) {
    const std::vector<CString>& labels = d.GetItemLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], labels[1]);
    EXPECT_EQ(ChannelRows(*d.GetTable()), (std::vector<tagChannelRow>{{labels[2].GetString(), "-5", "50", GetCurveDefaultColor(0)},
                                                                      {"", "0", "1", RGB(1, 1, 1)}}));
    Press(window, Dlg::kAddId);
    EXPECT_EQ(d.GetCurrentRow(), 2);
    COM_GUI_EX::CGUIEXCtrlList& table = *d.GetTable();
    // The new row's drop-down list offers every item, as the first row's does.
    ASSERT_TRUE(properties_test::ChooseInCellList(table, 2, Dlg::kItemColumn, labels[2].GetString()));
    ASSERT_TRUE(properties_test::ChooseInCellList(table, 2, Dlg::kItemColumn, labels[0].GetString()));
    table.SetItemText(2, Dlg::kMinColumn, " 2.5 ");
    table.SetItemText(2, Dlg::kMaxColumn, "abc");
    table.SetCellBkColor(2, Dlg::kColorColumn, RGB(0, 0, 255));
    Press(window, IDOK);
    EXPECT_FALSE(IsEnded(window));
    EXPECT_EQ(ChannelRows(table).size(), 3u);
    EXPECT_EQ(table.GetItemText(2, Dlg::kMaxColumn), "abc");
    table.SetItemText(2, Dlg::kMaxColumn, "0");
    Press(window, IDOK);
    EXPECT_FALSE(IsEnded(window));
    EXPECT_EQ(d.GetCurrentRow(), 1);
    Press(window, Dlg::kRemoveId);
    Press(window, IDOK);
  });
  EXPECT_EQ(m_driver.boxes,
            (std::vector<std::string>{"Please input valid data. (Max Value)", "Please input valid data. (Save Data)"}));
  const tagHistoryCurveData* data = dialog.BuildCurveData();
  ASSERT_NE(data, nullptr);
  const std::vector<BYTE> bytes = data->Write();
  std::vector<BYTE> expected(8 + 2 * 72, 0);
  const auto put = [&](std::size_t at, const auto& value) { std::memcpy(expected.data() + at, &value, sizeof value); };
  put(0, DWORD{152});
  put(4, DWORD{2});
  put(8, IdOf(2));
  put(12, GetCurveDefaultColor(0));
  put(16, 50.0);
  put(24, -5.0);
  put(80, IdOf(1));
  put(84, static_cast<DWORD>(RGB(0, 0, 255)));
  put(88, 0.0);
  put(96, 2.5);
  EXPECT_EQ(bytes, expected);
}

// A row the person added and left without an item is not dropped unseen: OK says so, keeps
// the dialog open and makes that row current with its item list open, until the person
// chooses its item. The rows offered for a control without channels are passed over while
// they name no item.
TEST_F(HistoryCurveChannels, AnAddedRowWithoutItemIsRefused) {
  tagHistoryCurveData stored;
  stored.entries = {Channel(IdOf(2), 0, 10, RGB(1, 2, 3))};
  Dlg dialog(&stored, nullptr);
  m_driver.answers = {IDOK, IDOK};
  Run(dialog, [&](Dlg& d, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& table = *d.GetTable();
    const std::string flow = d.GetItemLabels()[2].GetString();
    Press(window, Dlg::kAddId);
    Press(window, IDOK);
    EXPECT_FALSE(IsEnded(window)) << "the added row without an item was dropped";
    EXPECT_EQ(d.GetCurrentRow(), 1);
    EXPECT_EQ(table.GetCurrentRow(), 1);
    EXPECT_EQ(table.GetCurrentColumn(), Dlg::kItemColumn);
    table.SetItemText(1, Dlg::kItemColumn, "no such item");
    Press(window, IDOK);
    EXPECT_FALSE(IsEnded(window)) << "a row naming no known item was dropped";
    ASSERT_TRUE(properties_test::ChooseInCellList(table, 1, Dlg::kItemColumn, flow));
    Press(window, IDOK);
  });
  EXPECT_EQ(m_driver.boxes,
            (std::vector<std::string>{"Please input valid data. (Save Data)", "Please input valid data. (Save Data)"}));
  const tagHistoryCurveData* data = dialog.BuildCurveData();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->entries.size(), 2u);
  EXPECT_EQ(data->entries[1].nodeId, IdOf(2));

  Dlg fresh(nullptr, nullptr);
  m_driver.boxes.clear();
  m_driver.answers = {IDOK};
  bool refused = false;
  Run(fresh, [&](Dlg& d, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& table = *d.GetTable();
    ASSERT_TRUE(properties_test::ChooseInCellList(table, 1, Dlg::kItemColumn, d.GetItemLabels()[2].GetString()));
    Press(window, Dlg::kAddId);
    Press(window, IDOK);
    refused = !IsEnded(window) && d.GetCurrentRow() == 3;
    Press(window, Dlg::kRemoveId);  // the added row, current
    Press(window, IDOK);
  });
  EXPECT_TRUE(refused) << "the added row without an item was dropped beside the offered ones";
  EXPECT_EQ(m_driver.boxes, std::vector<std::string>{"Please input valid data. (Save Data)"});
  const tagHistoryCurveData* built = fresh.BuildCurveData();
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(built->entries.size(), 1u);
}

// Remove without a current row does nothing; removing row 0 gives the new row 0 the marker;
// Reset brings the three defaults back.
TEST_F(HistoryCurveChannels, RemoveAndReset) {
  Dlg dialog(nullptr, nullptr);
  Run(dialog, [](Dlg& d, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& table = *d.GetTable();
    Press(window, Dlg::kRemoveId);
    EXPECT_EQ(table.GetItemCount(), 2);
    EXPECT_EQ(d.GetCurrentRow(), 0);
    EXPECT_EQ(table.GetCellImage(0, 0), CTableDialogBase::kMarkerCurrentImage);
    Press(window, Dlg::kRemoveId);
    Press(window, Dlg::kRemoveId);
    EXPECT_EQ(table.GetItemCount(), 0);
    Press(window, Dlg::kRemoveId);
    EXPECT_EQ(table.GetItemCount(), 0);
    Press(window, Dlg::kResetId);
    EXPECT_EQ(table.GetItemCount(), 3);
    EXPECT_EQ(d.GetCurrentRow(), 0);
    Press(window, IDCANCEL);
  });
}

// The dynamic axis: grey range cells that are not edited; a control without records gets
// new ones (kind 128, no port) and a stored one is taken; Set picks a register through the
// picker and its text shows; both records are written on every OK, changed or not.
TEST_F(HistoryCurveChannels, DynamicAxisPicksAndAlwaysWritesBothRegisters) {
  // New registers start on the project's default port and station.
  m_project.SetSystemParameter(CDeviceBase::kDefaultComParam, 0);
  m_project.SetSystemParameter(CDeviceBase::kDefaultStationParam, 1);
  CControlHistoryCurve curve(nullptr, 1);
  tagHistoryCurveLinkRegs storedMin;
  storedMin.port = 1;
  storedMin.station = 3;
  storedMin.address = 40;
  curve.SetDynamicMinLinkRegs(storedMin);
  Dlg dialog(nullptr, nullptr);
  dialog.SetDynamicMode(&curve, 1);
  EXPECT_EQ(dialog.GetMaxLink().kind, Dlg::kLinkKind);
  EXPECT_EQ(dialog.GetMaxLink().port, -1);
  EXPECT_EQ(dialog.GetMinLink().port, 1);
  Run(dialog, [&](Dlg& d, HWND window) {
    COM_GUI_EX::CGUIEXCtrlList& table = *d.GetTable();
    EXPECT_EQ(table.GetCellBkColor(0, Dlg::kMinColumn), Dlg::kReadOnlyRange);
    EXPECT_EQ(table.GetCellBkColor(0, Dlg::kMaxColumn), Dlg::kReadOnlyRange);
    EXPECT_EQ(table.GetColumnType(Dlg::kMinColumn), 0) << "not editable";
    EXPECT_EQ(WindowText(GetDlgItem(window, Dlg::kMaxAddressId)), "");
    const std::string minText = WindowText(GetDlgItem(window, Dlg::kMinAddressId));
    EXPECT_EQ(minText.rfind("COM2,3,", 0), 0u) << minText;
    EXPECT_NE(minText.find("40"), std::string::npos) << minText;
    m_driver.nested = [](HWND picker) {
      SetWindowTextA(NthChild(picker, CDlgSystemCtrlArea::kEditId, 1), "200");
      Click(picker, IDOK);
    };
    Press(window, Dlg::kSetMaxId);
    const std::string maxText = WindowText(GetDlgItem(window, Dlg::kMaxAddressId));
    EXPECT_EQ(maxText.rfind("COM1,1,", 0), 0u) << maxText;
    EXPECT_NE(maxText.find("200"), std::string::npos) << maxText;
    Press(window, IDOK);
  });
  tagHistoryCurveLinkRegs read;
  ASSERT_TRUE(curve.GetDynamicMaxLinkRegs(read));
  EXPECT_EQ(read.kind, Dlg::kLinkKind);
  EXPECT_EQ(read.port, 0);
  EXPECT_EQ(read.address, 200);
  ASSERT_TRUE(curve.GetDynamicMinLinkRegs(read));
  EXPECT_EQ(read.address, 40);

  // Written again on an OK that changed nothing.
  tagHistoryCurveLinkRegs other;
  other.port = 2;
  curve.SetDynamicMinLinkRegs(other);
  Dlg again(nullptr, nullptr);
  again.SetDynamicMode(&curve, 1);
  curve.SetDynamicMinLinkRegs(storedMin);
  Run(again, [](Dlg&, HWND window) { Press(window, IDOK); });
  ASSERT_TRUE(curve.GetDynamicMinLinkRegs(read));
  EXPECT_EQ(read.port, 2) << "the dialog's record, taken when it opened";
}

// The "Curve Data" row: a history curve with the dynamic axis opens in mode 1, a one-day
// curve in mode 0 and writes no register record; a block is stored only with a channel.
TEST_F(HistoryCurveChannels, CurveDataFillerOnBothCurveControls) {
  CControlHistoryCurve curve(nullptr, 1);
  CControlHistoryCurveDay day(nullptr, 1);
  CWnd window;
  ASSERT_EQ(curve.GetDataBlockAttribute()->GetFiller(), CHistoryCurveParamsDspF::GetInstance());
  ASSERT_EQ(day.GetDataBlockAttribute()->GetFiller(), CHistoryCurveParamsDspF::GetInstance());
  CAttributeBase* dynamic = curve.GetDataAttributes()->FindAttribute("Dynamic vertical coordinate");
  ASSERT_NE(dynamic, nullptr);
  dynamic->SetInt(1);
  ASSERT_EQ(curve.GetDynamicVertical(), 1);

  int mode = -1;
  const auto open = [&](CControlBase& control, const std::function<void(Dlg&, HWND)>& script) {
    m_driver.script = [&](HWND dialog) {
      Dlg& d = *dynamic_cast<Dlg*>(CWnd::FromHandle(dialog));
      mode = d.GetMode();
      script(d, dialog);
    };
    return control.GetDataBlockAttribute()->FillEditor(&window, 1);
  };
  const auto chooseFlow = [](Dlg& d, HWND dialog) {
    d.GetTable()->SetItemText(1, Dlg::kItemColumn, d.GetItemLabels()[2]);
    Press(dialog, IDOK);
  };
  tagHistoryCurveLinkRegs read;
  EXPECT_EQ(open(curve, [](Dlg&, HWND dialog) { Press(dialog, IDOK); }), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(curve.GetCurveData(), nullptr) << "no channel: nothing stored";
  EXPECT_FALSE(curve.GetDynamicMaxLinkRegs(read)) << "written, still without a port";
  EXPECT_EQ(open(curve, chooseFlow), 1);
  ASSERT_NE(curve.GetCurveData(), nullptr);
  ASSERT_EQ(curve.GetCurveData()->entries.size(), 1u);
  EXPECT_EQ(curve.GetCurveData()->entries[0].nodeId, IdOf(2));

  EXPECT_EQ(open(day, chooseFlow), 1);
  EXPECT_EQ(mode, 0);
  ASSERT_NE(day.GetCurveData(), nullptr);
  EXPECT_EQ(day.GetCurveData()->entries[0].nodeId, IdOf(2));
  EXPECT_EQ(open(day, [](Dlg&, HWND dialog) { Press(dialog, IDCANCEL); }), 0);
}
