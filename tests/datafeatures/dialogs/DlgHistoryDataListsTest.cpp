#include "datafeatures/dialogs/DlgHistoryDataLists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlHistoryList.h"
#include "datafeatures/dialogs/DlgAlarmLists.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "datafeatures/dialogs/DlgHistoryDataNodeEdit.h"
#include "datafeatures/support/DialogProject.h"
#include "devices/CommAddressRecord.h"
#include "editor/settings/DlgSystemCtrlArea.h"
#include "platform/ui/Message.h"
#include "platform/ui/WideWindow.h"
#include "project/ScreenBase.h"

namespace {

using namespace dialog_test;
using Dlg = CDlgHistoryDataLists;
using Item = CDlgHistoryDataNodeEdit;
using Entry = CHistoryTitleExtraMG::HisTitleExtraNode;

// The name edit and the station edit share an id; the name was made first.
HWND SaveItemName(HWND editor) { return NthChild(editor, Item::kNameId, 0); }

CRect ScreenPlace(HWND window) {
  CRect place;
  GetWindowRect(window, &place);
  return place;
}

class SaveDataDialogs : public ::testing::Test {
 protected:
  CProject& Project() { return m_world.Project(); }
  CHistoryDataMG& Table() { return *Project().GetHistoryDataMG(); }
  CHistoryTitleExtraMG& Titles() { return *Project().GetHistoryTitleExtraMG(); }

  CHistoryDataNode& AddItem(const char* name) {
    auto node = std::make_unique<CHistoryDataNode>();
    node->Info().dataType = 1;
    node->Info().integerPlaces = 5;
    node->SetName(name);
    CHistoryDataNode& added = *node;
    EXPECT_TRUE(Table().AppendNode(std::move(node)));
    return added;
  }
  void SetRtc() { *Project().GetPortRecord(2) = {2, 0, 1, 0, 300, 0, 0}; }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// Trigger mode has no start/stop control: it goes to "No" and the condition rows move up
// into the place of the interval rows.
TEST_F(SaveDataDialogs, TriggerModeResetsStartStopAndMovesTheConditionRows) {
  Project().SetSystemParameter(Dlg::kModeParam, Dlg::kFixedTime);
  Project().SetSystemParameter(Dlg::kStartStopParam, 1);
  bool intervalShownBefore = false, conditionShownBefore = false, intervalShownAfter = true;
  CRect intervalPlace, conditionPlace;
  Dlg dialog(&Project());
  m_driver.script = [&](HWND window) {
    intervalShownBefore = IsWindowVisible(GetDlgItem(window, Dlg::kIntervalId));
    conditionShownBefore = IsWindowVisible(GetDlgItem(window, Dlg::kConditionAddressId));
    intervalPlace = ScreenPlace(GetDlgItem(window, Dlg::kIntervalId));
    ChooseInList(GetDlgItem(window, Dlg::kModeId), Dlg::kTrigger);
    intervalShownAfter = IsWindowVisible(GetDlgItem(window, Dlg::kIntervalId));
    conditionPlace = ScreenPlace(GetDlgItem(window, Dlg::kConditionAddressId));
    Click(window, IDCANCEL);
  };
  dialog.DoModal();
  EXPECT_TRUE(intervalShownBefore);
  EXPECT_TRUE(conditionShownBefore);
  EXPECT_FALSE(intervalShownAfter);
  EXPECT_EQ(conditionPlace.top, intervalPlace.top);
  EXPECT_EQ(Project().GetSystemParameter(Dlg::kModeParam), Dlg::kTrigger);
  EXPECT_EQ(Project().GetSystemParameter(Dlg::kStartStopParam), 0);
  EXPECT_TRUE(dialog.IsModified());
}

// The RTC control register picked in either list dialog is project data: on a project whose
// device keeps no registers yet (as a new one), it is saved and loads back set.
TEST_F(SaveDataDialogs, RtcRegisterPickedInEitherListIsSaved) {
  m_driver.nested = [&](HWND picker) {
    SetWindowTextA(NthChild(picker, CDlgSystemCtrlArea::kEditId, 1), "100");
    Click(picker, IDOK);
  };
  std::string shown;
  m_driver.script = [&](HWND window) {
    Click(window, Dlg::kRtcSetId);
    shown = WindowText(GetDlgItem(window, Dlg::kRtcEditId));
    Click(window, IDCANCEL);
  };
  for (int alarms = 0; alarms < 2; ++alarms) {
    SCOPED_TRACE(alarms ? "alarm settings" : "data saving settings");
    *Project().GetPortRecord(2) = tagCommAddressRecord::Unset();
    Project().SetPortCount(0);
    std::unique_ptr<CDataListDialog> dialog;
    if (alarms) dialog = std::make_unique<CDlgAlarmLists>(&Project());
    else dialog = std::make_unique<Dlg>(&Project());
    dialog->DoModal();
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_NE(shown.find("D100"), std::string::npos) << shown;

    std::vector<BYTE> bytes(static_cast<std::size_t>(Project().Save(nullptr, 0)));
    ASSERT_EQ(Project().Save(bytes.data(), static_cast<UINT>(bytes.size())), static_cast<int>(bytes.size()));
    CProject loaded;
    ASSERT_GT(loaded.Load(bytes.data(), static_cast<UINT>(bytes.size())), 0);
    const tagCommAddressRecord* rtc = loaded.GetPortRecord(2);
    ASSERT_NE(rtc, nullptr);
    EXPECT_EQ(rtc->kind, 2);
    EXPECT_EQ(rtc->index, 100);
  }
}

// The interval is taken while typing, 0 included, and refused on closing; the RTC control
// register is needed only while the table has items.
TEST_F(SaveDataDialogs, ClosingChecksTheIntervalThenTheRtcRegister) {
  const struct {
    const char* interval;
    bool withItem;
    bool closes;
    const char* box;
  } cases[] = {
      {"0", false, false, "The interval value is invalid, please enter a value between [1, 21600]."},
      {"21601", false, false, "The interval value is invalid, please enter a value between [1, 21600]."},
      {"21600", false, true, nullptr},
      {"10", true, false, "SaveData need RTC control register, Please set RTC control register!"},
  };
  for (const auto& c : cases) {
    if (c.withItem && Table().GetCount() == 0) AddItem("Level");
    m_driver.boxes.clear();
    m_driver.answers = {IDOK};
    bool closed = false;
    DWORD typed = 0;
    Dlg dialog(&Project());
    m_driver.script = [&](HWND window) {
      SetDlgItemTextA(window, Dlg::kIntervalId, c.interval);
      typed = Table().GetInterval();
      Click(window, IDCANCEL);
      closed = IsEnded(window);
      if (!closed) EndDialog(window, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_EQ(typed, static_cast<DWORD>(std::stoul(c.interval))) << c.interval;
    EXPECT_TRUE(dialog.IsIntervalChanged()) << c.interval;
    EXPECT_EQ(closed, c.closes) << c.interval;
    EXPECT_EQ(m_driver.boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.interval;
  }
}

// An item that a history list shows asks the longer question; OK removes the item, the
// list's column of it and its header-attached data.
TEST_F(SaveDataDialogs, DeletingAReferencedItemRemovesItsReferences) {
  AddItem("Level");
  const int id = AddItem("Flow").Info().nodeId;
  Entry entry;
  entry.key = id;
  entry.port = 0;
  Titles().SetEntry(id, &entry);
  auto* list = static_cast<CControlHistoryList*>(Project().GetActiveScreen()->CreateControl(CControlHistoryList::kType));
  ASSERT_NE(list, nullptr);
  tagHistoryListData columns;
  columns.entries.resize(1);
  columns.entries[0].nodeId = static_cast<DWORD>(id);
  list->SetDetailData(columns);
  ASSERT_EQ(Project().IsHistoryItemReferenced(id), 1);
  SetRtc();
  m_driver.answers = {IDOK};
  Dlg dialog(&Project());
  m_driver.script = [&](HWND window) {
    ClickCell(window, Dlg::kListId, 1, 0);
    Click(window, Dlg::kDeleteId);
    Click(window, IDCANCEL);
  };
  dialog.DoModal();
  ASSERT_EQ(m_driver.boxes.size(), 1u);
  EXPECT_EQ(m_driver.boxes[0].rfind("The selected row is already referenced by controls.\n", 0), 0u);
  ASSERT_EQ(Table().GetCount(), 1);
  EXPECT_STREQ(Table().GetNodeAt(0)->GetName(), "Level");
  EXPECT_EQ(Project().IsHistoryItemReferenced(id), 0);
  EXPECT_EQ(Titles().FindEntry(id), nullptr);
}

// Insert without a selection: the new item comes first; its name loses the line break, and
// the header-attached data chosen for it ends under its new node id, none left pending.
TEST_F(SaveDataDialogs, InsertedItemTakesItsHeaderDataUnderItsNewId) {
  AddItem("Level");
  SetRtc();
  std::vector<std::string> captions;
  m_driver.nested = [&](HWND window) {
    captions.push_back(WindowText(window));
    if (captions.size() == 2) {  // the data variable editor, on its defaults
      Click(window, IDOK);
      return;
    }
    SetWindowTextW(SaveItemName(window), u"Tank\r\n2");
    Click(window, Item::kHeaderSetId);
    Click(window, IDOK);
  };
  Dlg dialog(&Project());
  m_driver.script = [&](HWND window) {
    Click(window, Dlg::kInsertId);
    Click(window, IDCANCEL);
  };
  dialog.DoModal();
  EXPECT_EQ(captions, (std::vector<std::string>{"Insert save data", "Exporting header-attached data"}));
  ASSERT_EQ(Table().GetCount(), 2);
  const tagHistoryDataNode& inserted = Table().GetNodeAt(0)->Info();
  EXPECT_EQ(inserted.number, 1);
  EXPECT_STREQ(inserted.name, "Tank2");
  const Entry* entry = Titles().FindEntry(inserted.nodeId);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->port, Project().GetSystemParameter(CDeviceBase::kDefaultComParam));
  EXPECT_EQ(entry->integerPlaces, 5);
  EXPECT_EQ(Titles().FindEntry(CHistoryTitleExtraMG::kNoKey), nullptr);
  EXPECT_TRUE(dialog.IsModified());
}

// A compile error on the third item's header-attached data opens that item with the field
// focused; the location is cleared, so opening it again focuses nothing special.
TEST_F(SaveDataDialogs, HeaderDataErrorOpensTheItemWithTheFieldFocused) {
  for (const char* name : {"A", "B", "C"}) AddItem(name);
  SetRtc();
  DWORD* focus = Project().GetErrorFocus();
  focus[2] = Item::kHeaderErrorKind;
  focus[3] = 3;
  std::vector<std::string> names;
  std::vector<bool> headerFocused;
  m_driver.nested = [&](HWND editor) {
    names.push_back(WindowText(SaveItemName(editor)));
    headerFocused.push_back(GetFocus() == GetDlgItem(editor, Item::kHeaderDataId));
    Click(editor, IDCANCEL);
  };
  Dlg dialog(&Project());
  m_driver.script = [&](HWND window) {
    // What the dialog's own clock sends 300 ms after it shows.
    SendMessageA(window, WM_TIMER, Dlg::kErrorTimer, 0);
    Click(window, Dlg::kEditId);
    Click(window, IDCANCEL);
  };
  dialog.DoModal();
  EXPECT_EQ(names, (std::vector<std::string>{"C", "C"}));
  EXPECT_EQ(headerFocused, (std::vector<bool>{true, false}));
  EXPECT_EQ(focus[2], 0u);
}

// The places follow the data type: words 5 and 0, Float 5 and 2, and 7 integer places leave
// no decimal place to offer.
TEST_F(SaveDataDialogs, ItemPlacesFollowTheDataType) {
  CHistoryDataNode node;
  std::vector<std::string> seen;
  int decimalsLeft = -1;
  m_driver.script = [&](HWND window) {
    HWND integer = GetDlgItem(window, Item::kIntegerPlacesId);
    HWND decimal = GetDlgItem(window, Item::kDecimalPlacesId);
    seen = {ListChosenText(GetDlgItem(window, Item::kDataTypeId)), ListChosenText(integer), ListChosenText(decimal)};
    ChooseInList(GetDlgItem(window, Item::kDataTypeId), Item::kFloat);
    seen.push_back(ListChosenText(integer));
    seen.push_back(ListChosenText(decimal));
    ChooseInList(integer, 7);
    decimalsLeft = ListCount(decimal);
    Click(window, IDCANCEL);
  };
  Item dialog(&node);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(seen, (std::vector<std::string>{"Signed Word", "5", "0", "5", "2"}));
  EXPECT_EQ(decimalsLeft, 1);
}

// Deleting the header-attached data takes effect only through OK.
TEST_F(SaveDataDialogs, HeaderDataDeleteCountsOnlyOnOk) {
  CHistoryDataNode& node = AddItem("Level");
  Entry entry;
  entry.key = node.Info().nodeId;
  entry.port = 1;
  entry.address = 40;
  Titles().SetEntry(entry.key, &entry);
  for (int button : {IDCANCEL, IDOK}) {
    std::string shownBefore, shownAfter;
    m_driver.script = [&](HWND window) {
      shownBefore = WindowText(GetDlgItem(window, Item::kHeaderDataId));
      Click(window, Item::kHeaderDeleteId);
      shownAfter = WindowText(GetDlgItem(window, Item::kHeaderDataId));
      Click(window, button);
    };
    Item dialog(&node);
    EXPECT_EQ(dialog.DoModal(), button);
    EXPECT_FALSE(shownBefore.empty());
    EXPECT_TRUE(shownAfter.empty());
    EXPECT_EQ(Titles().FindEntry(entry.key) != nullptr, button == IDCANCEL);
  }
}

}  // namespace
