// The history list's columns dialog on a project with three data-saving items: the defaults,
// choosing an item (its name replaces a typed title), the remembered colour shared by every
// such dialog of the run, the block OK builds, and the "Detail Data" row's filler.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlHistoryList.h"
#include "controls/CurveRecords.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "platform/framework/ColorDialogApi.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "properties/DlgHistoryListParams.h"
#include "CellListChoice.h"
#include "properties/HistoryListParamsDspF.h"

namespace {

using namespace dialog_test;
using HistoryListParamsDlg = CDlgHistoryListParams;

struct tagColumnRow {
  std::string item;
  std::string title;
  COLORREF color;
  std::string key;
  bool operator==(const tagColumnRow&) const = default;
};

std::vector<tagColumnRow> ColumnRows(COM_GUI_EX::CGUIEXCtrlList& table) {
  std::vector<tagColumnRow> rows;
  for (int row = 0; row < table.GetItemCount(); ++row) {
    rows.push_back({table.GetItemText(row, HistoryListParamsDlg::kItemColumn).GetString(), table.GetItemText(row, HistoryListParamsDlg::kTitleColumn).GetString(),
                    table.GetCellBkColor(row, HistoryListParamsDlg::kColorColumn), table.GetItemText(row, HistoryListParamsDlg::kKeyColumn).GetString()});
  }
  return rows;
}

void HistoryListParamsPress(HWND dialog, UINT id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The item chosen in the row's drop-down list, as the table tells its dialog.
// Through the row's drop-down list, which offers every item.
void ChooseItem(HWND, HistoryListParamsDlg& dialog, int row, const CString& label) {
  ASSERT_TRUE(properties_test::ChooseInCellList(*dialog.GetTable(), row, HistoryListParamsDlg::kItemColumn, label.GetString()))
      << label.GetString();
}


class HistoryColumnsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_project.ReplaceDevice(2020), 1);
    m_project.AttachDevice();
    theApp.SetCurrentProject(&m_project);
    for (const char* name : {"Temp", "Temp", "Flow"}) {
      auto node = std::make_unique<CHistoryDataNode>();
      node->SetName(name);
      node->Info().dataType = 1;
      ASSERT_TRUE(m_project.GetHistoryDataMG()->AppendNode(std::move(node)));
    }
    HistoryListParamsDlg::SetRememberedColor(0);
  }
  void TearDown() override {
    theApp.SetCurrentProject(nullptr);
    HistoryListParamsDlg::SetRememberedColor(0);
  }
  DWORD IdOf(int item) { return static_cast<DWORD>(m_project.GetHistoryDataMG()->GetNodeAt(item)->Info().nodeId); }
  std::string Key(int item) { return std::to_string(IdOf(item)); }

  INT_PTR Run(const tagHistoryListData* data, const std::function<void(HistoryListParamsDlg&, HWND)>& script,
              std::unique_ptr<HistoryListParamsDlg>* kept = nullptr) {
    auto dialog = std::make_unique<HistoryListParamsDlg>(nullptr, data, nullptr);
    m_driver.script = [&](HWND window) { script(*dialog, window); };
    dialog->InitModal(nullptr);
    const INT_PTR result = dialog->DoModal();
    if (kept) *kept = std::move(dialog);
    return result;
  }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CProject m_project;
};

}  // namespace

// No block: three empty rows; OK without an item builds no block.
TEST_F(HistoryColumnsDialog, NoBlockOpensThreeEmptyRowsAndOkBuildsNothing) {
  std::unique_ptr<HistoryListParamsDlg> dialog;
  EXPECT_EQ(Run(nullptr, [](HistoryListParamsDlg& d, HWND window) {
    EXPECT_EQ(ColumnRows(*d.GetTable()), std::vector<tagColumnRow>(3, {"", "", 0, "0"}));
    EXPECT_EQ(d.GetCurrentRow(), 0);
    EXPECT_EQ(d.GetItemLabels().size(), 3u);
    HistoryListParamsPress(window, IDOK);
  }, &dialog), IDOK);
  EXPECT_EQ(dialog->BuildDetailData(), nullptr);
}

// Choosing an item names the column after it over a typed title; with two items of one
// label the first is taken. The block: 12 + 40 n bytes, a 30-byte title cut to 25.
TEST_F(HistoryColumnsDialog, ChosenItemsBuildTheBlock) {
  std::unique_ptr<HistoryListParamsDlg> dialog;
  const std::string longTitle(30, 'T');
  Run(nullptr, [&](HistoryListParamsDlg& d, HWND window) {
    const std::vector<CString>& labels = d.GetItemLabels();
    EXPECT_EQ(labels[0], labels[1]) << "two items of one name and address";
    d.GetTable()->SetItemText(0, HistoryListParamsDlg::kTitleColumn, "typed");
    ChooseItem(window, d, 0, labels[1]);
    EXPECT_EQ(ColumnRows(*d.GetTable())[0], (tagColumnRow{labels[0].GetString(), "Temp", 0, Key(0)}));
    ChooseItem(window, d, 2, labels[2]);
    d.GetTable()->SetItemText(2, HistoryListParamsDlg::kTitleColumn, longTitle.c_str());
    d.GetTable()->SetCellBkColor(2, HistoryListParamsDlg::kColorColumn, RGB(0, 0, 200));
    HistoryListParamsPress(window, IDOK);
  }, &dialog);
  const tagHistoryListData* data = dialog->BuildDetailData();
  ASSERT_NE(data, nullptr);
  const std::vector<BYTE> bytes = data->Write();
  std::vector<BYTE> expected(12 + 2 * 40, 0);
  const auto put = [&](std::size_t at, DWORD value) { std::memcpy(expected.data() + at, &value, 4); };
  put(0, 92);
  put(4, 2);
  put(12, IdOf(0));
  std::memcpy(expected.data() + 16, "Temp", 4);
  put(52, IdOf(2));
  std::memcpy(expected.data() + 56, longTitle.data(), 25);
  put(84, RGB(0, 0, 200));
  EXPECT_EQ(bytes, expected);
}

// A long Chinese title is cut on a whole character: never half of one, which would show as
// "?" on the panel.
TEST_F(HistoryColumnsDialog, LongChineseTitleIsCutOnAWholeCharacter) {
  std::string title = "TT";
  for (int i = 0; i < 12; ++i) title += "\xCE\xC2";  // 26 bytes, in the Chinese code page
  std::unique_ptr<HistoryListParamsDlg> dialog;
  Run(nullptr, [&](HistoryListParamsDlg& d, HWND window) {
    ChooseItem(window, d, 0, d.GetItemLabels()[2]);
    d.GetTable()->SetItemText(0, HistoryListParamsDlg::kTitleColumn, title.c_str());
    HistoryListParamsPress(window, IDOK);
  }, &dialog);
  const tagHistoryListData* data = dialog->BuildDetailData();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->entries.size(), 1u);
  EXPECT_EQ(std::string(data->entries[0].title), title.substr(0, 24));
}

// A stored block reopens as its rows; a column whose item is gone shows no item and is
// dropped on OK.
TEST_F(HistoryColumnsDialog, StoredColumnsReopenAndLostItemsAreDropped) {
  tagHistoryListData stored;
  for (const auto& [id, title] : {std::pair<DWORD, const char*>{IdOf(2), "Flow"}, {9999, "Gone"}}) {
    tagHistoryListEntry entry;
    entry.nodeId = id;
    std::strcpy(entry.title, title);
    entry.colour = RGB(1, 2, 3);
    stored.entries.push_back(entry);
  }
  std::unique_ptr<HistoryListParamsDlg> dialog;
  Run(&stored, [&](HistoryListParamsDlg& d, HWND window) {
    EXPECT_EQ(ColumnRows(*d.GetTable()), (std::vector<tagColumnRow>{{d.GetItemLabels()[2].GetString(), "Flow", RGB(1, 2, 3), Key(2)},
                                                                    {"", "Gone", RGB(1, 2, 3), "9999"}}));
    HistoryListParamsPress(window, IDOK);
  }, &dialog);
  const tagHistoryListData* data = dialog->BuildDetailData();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->entries.size(), 1u);
  EXPECT_EQ(data->entries[0].nodeId, IdOf(2));
}

// A colour picked in a cell is remembered for the run: rows added later, in this dialog or
// the next, start with it, and a stored colour 0 shows it. All Color leaves it alone; a
// cancelled All Color changes nothing.
TEST_F(HistoryColumnsDialog, APickedColourStartsLaterRowsOfAnyDialog) {
  constexpr COLORREF kPicked = RGB(200, 100, 0);
  Run(nullptr, [&](HistoryListParamsDlg& d, HWND window) {
    m_driver.nested = AnswerColour(kPicked, IDOK);
    ClickCell(window, HistoryListParamsDlg::kTableId, 1, HistoryListParamsDlg::kColorColumn);
    EXPECT_EQ(d.GetCurrentRow(), 1);
    HistoryListParamsPress(window, HistoryListParamsDlg::kAddId);
    EXPECT_EQ(ColumnRows(*d.GetTable())[3].color, kPicked);
    EXPECT_EQ(ColumnRows(*d.GetTable())[0].color, 0u) << "rows made before keep theirs";
    m_driver.nested = AnswerColour(RGB(9, 9, 9), IDCANCEL);
    HistoryListParamsPress(window, HistoryListParamsDlg::kAllColorId);
    EXPECT_EQ(ColumnRows(*d.GetTable())[0].color, 0u);
    m_driver.nested = AnswerColour(RGB(9, 9, 9), IDOK);
    HistoryListParamsPress(window, HistoryListParamsDlg::kAllColorId);
    for (const tagColumnRow& row : ColumnRows(*d.GetTable())) EXPECT_EQ(row.color, RGB(9, 9, 9));
    HistoryListParamsPress(window, IDCANCEL);
  });
  EXPECT_EQ(HistoryListParamsDlg::GetRememberedColor(), kPicked);
  tagHistoryListData stored;
  stored.entries.push_back(tagHistoryListEntry{});
  stored.entries[0].nodeId = IdOf(0);
  Run(&stored, [&](HistoryListParamsDlg& d, HWND window) {
    EXPECT_EQ(ColumnRows(*d.GetTable())[0].color, kPicked) << "a stored 0 shows the remembered colour";
    HistoryListParamsPress(window, HistoryListParamsDlg::kResetId);
    EXPECT_EQ(ColumnRows(*d.GetTable()), std::vector<tagColumnRow>(3, {"", "", kPicked, "0"}));
    HistoryListParamsPress(window, IDCANCEL);
  });
}

// The "Detail Data" row: OK with a chosen item stores the block; OK with none and Cancel keep
// the stored one; a multiple selection (no owner control) opens nothing.
TEST_F(HistoryColumnsDialog, DetailDataFillerStoresOnlyAChosenBlock) {
  CControlHistoryList list(nullptr, 1);
  list.ResetDefaults();
  CAttributeBase* detail = list.GetDataBlockAttribute();
  ASSERT_EQ(detail->GetFiller(), CHistoryListParamsDspF::GetInstance());
  CWnd window;
  const auto open = [&](const std::function<void(HistoryListParamsDlg&, HWND)>& script) {
    m_driver.script = [&](HWND dialog) { script(*dynamic_cast<HistoryListParamsDlg*>(CWnd::FromHandle(dialog)), dialog); };
    return detail->FillEditor(&window, 1);
  };
  const auto storedIds = [&] {
    std::vector<DWORD> ids;
    if (const tagHistoryListData* data = list.GetDetailData())
      for (const tagHistoryListEntry& entry : data->entries) ids.push_back(entry.nodeId);
    return ids;
  };
  const std::vector<DWORD> before = storedIds();
  EXPECT_EQ(open([](HistoryListParamsDlg&, HWND window) { HistoryListParamsPress(window, IDOK); }), 1);
  EXPECT_EQ(storedIds(), before) << "no item chosen: nothing stored";
  EXPECT_EQ(open([](HistoryListParamsDlg& d, HWND window) {
    ChooseItem(window, d, 1, d.GetItemLabels()[2]);
    HistoryListParamsPress(window, IDCANCEL);
  }), 0);
  EXPECT_EQ(storedIds(), before);
  EXPECT_EQ(open([](HistoryListParamsDlg& d, HWND window) {
    ChooseItem(window, d, 1, d.GetItemLabels()[2]);
    HistoryListParamsPress(window, IDOK);
  }), 1);
  EXPECT_EQ(storedIds(), std::vector<DWORD>{IdOf(2)});

  std::unique_ptr<CAttributeBase> merged(detail->Clone(nullptr));
  merged->SetFiller(detail->GetFiller());
  m_driver.script = [](HWND) { ADD_FAILURE() << "no dialog for a multiple selection"; };
  EXPECT_EQ(merged->FillEditor(&window, 1), 0);
}
