#include "datafeatures/dialogs/DlgDataLinkSettingEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafeatures/DataLinkMG.h"
#include "datafeatures/support/DialogProject.h"
#include "editor/settings/DlgSystemCtrlArea.h"

namespace {

using namespace dialog_test;
using DataLinkSettingEditDlg = CDlgDataLinkSettingEdit;

constexpr int kFX2NRegisterD = 0;
constexpr int kFX2NRegisterC = 2;

HWND DataLinkSettingEditItem(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }
HWND RowItem(HWND dialog, UINT first, int row) { return DataLinkSettingEditItem(dialog, first + static_cast<UINT>(row)); }

// The selection change a person makes, sent the way the list reports it.
void ChooseRowList(HWND dialog, UINT first, int row, int index) { ChooseInList(RowItem(dialog, first, row), index); }

tagDataLinkItem RegisterLink(BYTE flags, BYTE varType, WORD source, WORD dest) {
  tagDataLinkItem link{};
  link.flags = flags;
  link.varType = varType;
  link.srcStation = 1;
  link.srcAddress = link.srcDeviceAddress = source;
  link.srcType = kFX2NRegisterD;
  link.dstPort = 1;
  link.dstStation = 2;
  link.dstAddress = link.dstDeviceAddress = dest;
  link.dstType = kFX2NRegisterC;
  return link;
}

class DataLinkEditor : public ::testing::Test {
 protected:
  DataLinkEditor() {
    tagDataLinkBlock& block = Block();
    block.enable = 1;
    block.links[0] = RegisterLink(3, 1, 100, 7);
    block.links[2] = RegisterLink(1, 1, 200, 9);
  }
  tagDataLinkBlock& Block() { return *m_world.Project().GetDataLinkMG()->GetSettings(); }
  int Run() {
    DataLinkSettingEditDlg dialog(&m_world.Project());
    return static_cast<int>(dialog.DoModal());
  }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// Links in use show their type, direction and both addresses through port 0's PLC; free rows
// show the presets. "Not Use" empties and disables the rows, "Use" brings the kept links back.
TEST_F(DataLinkEditor, ShowsTheLinksAndTheUseRuleKeepsTheirData) {
  std::vector<std::string> row0, row1, hidden, back;
  BOOL enabledWhileUnused = TRUE;
  const auto rowTexts = [](HWND window, int row) {
    return std::vector<std::string>{WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstSourceId, row)),
                                    ListChosenText(RowItem(window, DataLinkSettingEditDlg::kFirstVarTypeId, row)),
                                    ListChosenText(RowItem(window, DataLinkSettingEditDlg::kFirstWriteTypeId, row)),
                                    WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstDestId, row))};
  };
  m_driver.script = [&](HWND window) {
    row0 = rowTexts(window, 0);
    row1 = rowTexts(window, 1);
    ChooseInList(DataLinkSettingEditItem(window, DataLinkSettingEditDlg::kUseId), 0);
    hidden = rowTexts(window, 0);
    enabledWhileUnused = IsWindowEnabled(RowItem(window, DataLinkSettingEditDlg::kFirstSourcePickId, 0)) ||
                         IsWindowEnabled(RowItem(window, DataLinkSettingEditDlg::kFirstVarTypeId, 0)) ||
                         IsWindowEnabled(RowItem(window, DataLinkSettingEditDlg::kFirstDeleteId, 0));
    ChooseInList(DataLinkSettingEditItem(window, DataLinkSettingEditDlg::kUseId), 1);
    back = rowTexts(window, 0);
    ChooseInList(DataLinkSettingEditItem(window, DataLinkSettingEditDlg::kUseId), 0);
    Click(window, IDOK);
  };
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(row0, (std::vector<std::string>{"COM1,1,D100", "Signed Word", "Bidirectional", "COM2,2,C7"}));
  EXPECT_EQ(row1, (std::vector<std::string>{"", "Signed Word", "Unidirectional", ""}));
  EXPECT_EQ(hidden, (std::vector<std::string>{"", "Signed Word", "Unidirectional", ""}));
  EXPECT_FALSE(enabledWhileUnused);
  EXPECT_EQ(back, row0);
  // "Not Use" keeps the links, and the project then stores no link section.
  EXPECT_EQ(Block().enable, 0);
  EXPECT_EQ(Block().links[0].srcAddress, 100);
  EXPECT_EQ(m_world.Project().GetDataLinkMG()->Save(nullptr, 0), 0);
}

// Between register types the type is stored at once and the addresses stay; to or from Bit
// asks first: Cancel puts the type back, OK empties the link.
TEST_F(DataLinkEditor, VarTypeChangesKeepOrClearTheAddresses) {
  std::string afterFloat, afterCancel, afterClear, listAfterClear;
  DataLinkSettingEditDlg dialog(&m_world.Project());
  m_driver.script = [&](HWND window) {
    ChooseRowList(window, DataLinkSettingEditDlg::kFirstVarTypeId, 2, 5);
    afterFloat = WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstSourceId, 2));
    EXPECT_EQ(dialog.GetWorkingCopy().links[2].varType, 5);
    EXPECT_TRUE(m_driver.boxes.empty());
    m_driver.answers = {IDCANCEL, IDOK};
    ChooseRowList(window, DataLinkSettingEditDlg::kFirstVarTypeId, 2, 0);
    afterCancel = ListChosenText(RowItem(window, DataLinkSettingEditDlg::kFirstVarTypeId, 2));
    ChooseRowList(window, DataLinkSettingEditDlg::kFirstVarTypeId, 2, 0);
    afterClear = WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstSourceId, 2)) + "|" +
                 WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstDestId, 2));
    listAfterClear = ListChosenText(RowItem(window, DataLinkSettingEditDlg::kFirstVarTypeId, 2));
    Click(window, IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(afterFloat, "COM1,1,D200");
  ASSERT_EQ(m_driver.boxes.size(), 2u);
  EXPECT_EQ(m_driver.boxes[0],
            "Is it necessary to force a var type conversion? After the conversion, the old data will be cleared.");
  EXPECT_EQ(afterCancel, "Float ");
  EXPECT_EQ(afterClear, "|");
  EXPECT_EQ(listAfterClear, "Bit");
  const tagDataLinkItem empty{};
  EXPECT_EQ(std::memcmp(&Block().links[2], &empty, sizeof empty), 0);
  EXPECT_EQ(Block().links[0].varType, 1) << "the other links are untouched";
}

// A link in use needs both ends: touching the write type of a free row starts a link, which OK
// then refuses for its source; a link with only a source is refused for its destination. The
// focus goes to the missing end, the dialog stays open, and Cancel leaves the block as it was.
TEST_F(DataLinkEditor, OkRefusesAMissingEndAndCancelLeavesTheBlock) {
  tagDataLinkBlock& block = Block();
  block.links[5] = tagDataLinkItem{};
  block.links[5].flags = 1;
  block.links[5].srcStation = 1;
  block.links[5].srcAddress = 10;
  const tagDataLinkBlock before = block;
  std::vector<HWND> focused, expected;
  std::vector<bool> open;
  m_driver.answers = {IDOK, IDOK};
  m_driver.script = [&](HWND window) {
    Click(window, IDOK);
    focused.push_back(GetFocus());
    expected.push_back(RowItem(window, DataLinkSettingEditDlg::kFirstDestId, 5));
    open.push_back(!IsEnded(window));
    ChooseRowList(window, DataLinkSettingEditDlg::kFirstWriteTypeId, 1, 1);
    SendDlgItemMessageA(window, static_cast<int>(DataLinkSettingEditDlg::kFirstDeleteId + 5), BM_CLICK, 0, 0);
    Click(window, IDOK);
    focused.push_back(GetFocus());
    expected.push_back(RowItem(window, DataLinkSettingEditDlg::kFirstSourceId, 1));
    open.push_back(!IsEnded(window));
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(m_driver.boxes,
            (std::vector<std::string>{"Please input valid data. [Dest data]", "Please input valid data. [Source data]"}));
  EXPECT_EQ(focused, expected);
  EXPECT_EQ(open, (std::vector<bool>{true, true}));
  EXPECT_EQ(std::memcmp(&before, &Block(), sizeof before), 0);
}

// "..." opens the register picker, or the coil picker on "Bit", captioned with the end's name
// and starting from the default station; its address shows in the row and goes into both
// address fields, and the new link takes the row's direction and type.
TEST_F(DataLinkEditor, PickersFillTheEndsOfANewLink) {
  m_world.Project().SetSystemParameter(CDeviceBase::kDefaultStationParam, 4);
  std::vector<std::string> captions, stations;
  std::string source, dest;
  int picks = 0;
  m_driver.nested = [&](HWND picker) {
    captions.push_back(WindowText(picker));
    stations.push_back(WindowText(NthChild(picker, CDlgSystemCtrlArea::kEditId, 0)));
    SetWindowTextA(NthChild(picker, CDlgSystemCtrlArea::kEditId, 1), picks++ == 0 ? "30" : "12");
    Click(picker, IDOK);
  };
  m_driver.script = [&](HWND window) {
    ChooseRowList(window, DataLinkSettingEditDlg::kFirstWriteTypeId, 4, 1);
    ChooseRowList(window, DataLinkSettingEditDlg::kFirstVarTypeId, 4, 5);
    Click(window, static_cast<int>(DataLinkSettingEditDlg::kFirstSourcePickId + 4));
    Click(window, static_cast<int>(DataLinkSettingEditDlg::kFirstDestPickId + 4));
    source = WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstSourceId, 4));
    dest = WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstDestId, 4));
    m_driver.answers = {IDOK};
    Click(window, IDOK);
    if (!IsEnded(window)) Click(window, IDCANCEL);
  };
  EXPECT_EQ(Run(), IDOK);
  EXPECT_TRUE(m_driver.boxes.empty());
  EXPECT_EQ(captions, (std::vector<std::string>{"Source data", "Dest data"}));
  EXPECT_EQ(stations, (std::vector<std::string>{"4", "4"}));
  EXPECT_EQ(source, "COM1,4,D30");
  EXPECT_EQ(dest, "COM1,4,D12");
  const tagDataLinkItem& link = Block().links[4];
  EXPECT_EQ(link.flags, 3);
  EXPECT_EQ(link.varType, 5);
  EXPECT_EQ(link.srcStation, 4);
  EXPECT_EQ(link.srcAddress, 30);
  EXPECT_EQ(link.srcDeviceAddress, 30);
  EXPECT_EQ(link.dstAddress, 12);
}

// The first pick on a free row, with nothing else touched: the row shows the address at
// once, so OK's "[Dest data]" names a row that shows its source; the link is stored as
// picked and the dialog opened again shows it.
TEST_F(DataLinkEditor, AFirstPickOnAFreeRowShowsItsAddress) {
  // A free row's picker starts on the project's default port and station.
  m_world.Project().SetSystemParameter(CDeviceBase::kDefaultComParam, 0);
  m_world.Project().SetSystemParameter(CDeviceBase::kDefaultStationParam, 1);
  std::string shown, again;
  m_driver.nested = [&](HWND picker) {
    SetWindowTextA(NthChild(picker, CDlgSystemCtrlArea::kEditId, 1), "40");
    Click(picker, IDOK);
  };
  m_driver.answers = {IDOK};
  m_driver.script = [&](HWND window) {
    Click(window, static_cast<int>(DataLinkSettingEditDlg::kFirstSourcePickId + 1));
    shown = WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstSourceId, 1));
    Click(window, IDOK);
    EXPECT_EQ(GetFocus(), RowItem(window, DataLinkSettingEditDlg::kFirstDestId, 1));
    SendDlgItemMessageA(window, static_cast<int>(DataLinkSettingEditDlg::kFirstDeleteId + 1), BM_CLICK, 0, 0);
    Click(window, static_cast<int>(DataLinkSettingEditDlg::kFirstSourcePickId + 1));
    Click(window, static_cast<int>(DataLinkSettingEditDlg::kFirstDestPickId + 1));
    Click(window, IDOK);
  };
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(shown, "COM1,1,D40");
  EXPECT_EQ(m_driver.boxes, std::vector<std::string>{"Please input valid data. [Dest data]"});
  EXPECT_EQ(Block().links[1].flags, 1);
  EXPECT_EQ(Block().links[1].srcAddress, 40);
  m_driver.nested = nullptr;
  m_driver.script = [&](HWND window) {
    again = WindowText(RowItem(window, DataLinkSettingEditDlg::kFirstSourceId, 1));
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(again, "COM1,1,D40");
}

}  // namespace
