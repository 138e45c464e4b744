/*
 * Drives the alarm list dialog the way a user would and compares the project's alarm table
 * afterwards. AddAlarm fills the table first; the driver's script then runs inside DoModal with
 * the dialog's window, its nested script handles an alarm editor opened from there, and its
 * answers reply to message boxes, whose texts it collects. Scripts, answers and the RTC register
 * must be set before DoModal, and a script has to close the dialog for DoModal to return. Cell
 * texts are read inside the script, while the windows still exist.
 */
#include "datafeatures/dialogs/DlgAlarmLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/dialogs/DlgAlarmNodeEdit.h"
#include "datafeatures/support/DialogProject.h"
#include "devices/CommAddressRecord.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Message.h"
#include "platform/ui/WideWindow.h"

namespace {

using namespace dialog_test;
using Dlg = CDlgAlarmLists;

constexpr int kFX2NRegisterD = 0;

// Reads a cell through the dialog's own list object. If the handle has no such object the result
// is an empty string, so the comparison fails instead of the program.
std::string AlarmListCell(HWND dialog, int row, int column) {
  auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, Dlg::kListId)));
  return list != nullptr ? std::string(list->GetItemText(row, column).GetString()) : std::string();
}

void ClickAlarmRow(HWND dialog, int row) { ClickCell(dialog, Dlg::kListId, row, 0); }

class AlarmList : public ::testing::Test {
 protected:
  CAlarmDataMG& Alarms() { return *m_world.Project().GetAlarmDataMG(); }

  // An alarm of category `type` with the text "A<n>", n its place in the table.
  void AddAlarm(int type, int dataType = 1, int addressType = kFX2NRegisterD, int address = 100,
                DWORD value = 0, int condition = 0) {
    auto alarm = std::make_unique<CAlarmDataNode>();
    tagAlarmInfoNode& info = alarm->Info();
    info.type = type;
    info.dataType = dataType;
    info.addressType = addressType;
    info.address = address;
    info.condition = condition;
    // Copies all four bytes as they are, so a float trigger can be passed as its bit pattern:
    // 0x3FC00000 is 1.5.
    std::memcpy(info.triggerValue, &value, sizeof value);
    // The count is taken before the append, hence the plus one: the first alarm becomes "A1".
    alarm->SetText(("A" + std::to_string(Alarms().GetCount() + 1)).c_str());
    ASSERT_TRUE(Alarms().AppendNode(std::move(alarm)));
  }

  // Fills port record 2, the RTC control register. While the table holds alarms the dialog refuses
  // to close without it, so a test that keeps alarms calls this first.
  void SetRtc() {
    *m_world.Project().GetPortRecord(2) = {2, 0, 1, kFX2NRegisterD, 300, 0, 0};
  }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// The filter counts each category in order of first appearance; with one category shown,
// Delete acts on the alarm's place in the whole table, not on the row's.
TEST_F(AlarmList, FilterCountsCategoriesAndDeleteActsOnTheWholeTable) {
  // The types first appear in the order 3, 1, 0, 5, which is the order of the filter rows after
  // "All".
  for (int type : {3, 1, 3, 0, 0, 0, 5}) AddAlarm(type);
  SetRtc();
  std::vector<std::string> filter;
  int shownRows = 0;
  std::string shownNumber;
  m_driver.answers = {IDOK};
  Dlg dialog(&m_world.Project());
  m_driver.script = [&](HWND window) {
    HWND list = GetDlgItem(window, Dlg::kFilterId);
    for (int i = 0; i < ListCount(list); ++i) filter.push_back(ListItem(list, i));
    // Filter row 4 is type 5, which has one alarm, the seventh of the table.
    ChooseInList(list, 4);
    shownRows = static_cast<int>(SendDlgItemMessageA(window, Dlg::kListId, LVM_GETITEMCOUNT, 0, 0));
    shownNumber = AlarmListCell(window, 0, 0);
    ClickAlarmRow(window, 0);
    Click(window, Dlg::kDeleteId);
    // Lets waiting messages be handled before the dialog is closed.
    platform::ui::PumpMessages();
    // Cancel only closes the dialog; the deletion made before it stands.
    Click(window, IDCANCEL);
  };
  dialog.DoModal();
  EXPECT_EQ(filter, (std::vector<std::string>{"All[7]", "Type:3 [Quantity:2]", "Type:1 [Quantity:1]",
                                              "Type:0 [Quantity:3]", "Type:5 [Quantity:1]"}));
  EXPECT_EQ(shownRows, 1);
  // The cell shows the alarm's place in the table, 7, though it stands in the first row.
  EXPECT_EQ(shownNumber, "7");
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Are you sure you want to delete the selected row?"}));
  ASSERT_EQ(Alarms().GetCount(), 6);
  // Deleting by row would have removed index 0, an alarm of type 3, and left the one of type 5 at
  // the end.
  for (int i = 0; i < 6; ++i) EXPECT_NE(Alarms().GetNodeAt(i)->Info().type, 5);
  EXPECT_TRUE(dialog.IsModified());
}

// Edit needs a row; Insert without one puts the new alarm first, captioned for inserting.
TEST_F(AlarmList, CommandsNeedARowButInsertGoesToTheHead) {
  AddAlarm(1);
  AddAlarm(2);
  SetRtc();
  std::string editorCaption;
  // Runs when Insert opens the editor, and must close it so that the list's script can go on.
  m_driver.nested = [&](HWND editor) {
    editorCaption = WindowText(editor);
    SetWindowTextW(GetDlgItem(editor, CDlgAlarmNodeEdit::kEventTextId), u"Inserted");
    Click(editor, IDOK);
  };
  m_driver.answers = {IDOK};
  Dlg dialog(&m_world.Project());
  m_driver.script = [&](HWND window) {
    // No row has been clicked, so Edit only shows the box, which the one prepared answer closes.
    Click(window, Dlg::kEditId);
    Click(window, Dlg::kInsertId);
    Click(window, IDCANCEL);
  };
  dialog.DoModal();
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Please select a row at first!"}));
  EXPECT_EQ(editorCaption, "Insert Alarm");
  ASSERT_EQ(Alarms().GetCount(), 3);
  // The new alarm takes number 1 and the former first alarm, "A1", moves to index 1.
  EXPECT_EQ(Alarms().GetNodeAt(0)->Info().number, 1);
  EXPECT_STREQ(Alarms().GetNodeAt(0)->GetText(), "Inserted");
  EXPECT_STREQ(Alarms().GetNodeAt(1)->GetText(), "A1");
}

// The trigger cell by data type and the address cell by type, a coil numbered in octal where
// its PLC numbers it so.
TEST_F(AlarmList, TriggerAndAddressCells) {
  // The condition picks the operator: 0 is ==, 1 <>, 2 >, 3 <=, 4 < and 5 >=. The data type
  // decides how the value is read: 0xFFFB as a signed word is 65531 - 65536 = -5, while 0xFFFF as
  // an unsigned word stays 65535. Address 8 is X10 for the octal X coil but M8 for M. An unknown
  // address type, 99, leaves only the address cell empty.
  const struct {
    int dataType;
    int addressType;
    int address;
    DWORD value;
    int condition;
    const char* trigger;
    const char* address_;
  } cases[] = {
      {0, data_test::kFX2NCoilX, 8, 1, 0, "==ON", "X10"},
      {0, data_test::kFX2NCoilM, 8, 0, 0, "==OFF", "M8"},
      {1, kFX2NRegisterD, 100, 0xFFFB, 5, ">=-5", "D100"},
      {2, kFX2NRegisterD, 7, 0xFFFF, 2, ">65535", "D7"},
      {4, kFX2NRegisterD, 9, 4000000000u, 1, "<>4000000000", "D9"},
      {5, kFX2NRegisterD, 10, 0x3FC00000, 4, "<1.500", "D10"},
      {1, 99, 10, 3, 3, "<=3", ""},
  };
  for (const auto& c : cases) AddAlarm(1, c.dataType, c.addressType, c.address, c.value, c.condition);
  SetRtc();
  std::vector<std::string> triggers, addresses;
  Dlg dialog(&m_world.Project());
  m_driver.script = [&](HWND window) {
    for (size_t row = 0; row < std::size(cases); ++row) {
      triggers.push_back(AlarmListCell(window, static_cast<int>(row), 5));
      addresses.push_back(AlarmListCell(window, static_cast<int>(row), 6));
    }
    Click(window, IDCANCEL);
  };
  dialog.DoModal();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(triggers[i], cases[i].trigger) << i;
    EXPECT_EQ(addresses[i], cases[i].address_) << i;
  }
}

// Typing the stored history size again is no change; closing needs the RTC control register
// only while the table holds alarms.
TEST_F(AlarmList, HistorySizeAndTheClosingCheck) {
  AddAlarm(1);
  m_driver.answers = {IDOK};
  Dlg same(&m_world.Project());
  bool stayedOpen = false;
  m_driver.script = [&](HWND window) {
    SetDlgItemTextA(window, Dlg::kHistorySizeId, "9999");
    // No RTC register is set and one alarm exists, so this close is refused and the focus moves to
    // the RTC field.
    Click(window, IDCANCEL);
    stayedOpen = !IsEnded(window) && GetFocus() == GetDlgItem(window, Dlg::kRtcEditId);
    // Taking the alarm out of the table removes the reason for the refusal, so the second Cancel
    // closes without another box.
    Alarms().RemoveNodeAt(0);
    Click(window, IDCANCEL);
  };
  same.DoModal();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{
                                "Alarm need RTC control register, Please set RTC control register!"}));
  // The alarm was removed directly in the table, not through the dialog, so it does not count as a
  // change made there.
  EXPECT_FALSE(same.IsModified());

  Dlg changed(&m_world.Project());
  // The table is empty by now, so this dialog closes without an RTC register and stores the new
  // size.
  m_driver.script = [&](HWND window) {
    SetDlgItemTextA(window, Dlg::kHistorySizeId, "500");
    Click(window, IDCANCEL);
  };
  changed.DoModal();
  EXPECT_TRUE(changed.IsModified());
  EXPECT_EQ(Alarms().GetHistorySize(), 500);
}

// A compile error on the fourth alarm's address opens its editor with the address focused,
// and the pending location is cleared.
TEST_F(AlarmList, CompileErrorOpensTheEditorOnItsAlarm) {
  for (int i = 0; i < 6; ++i) AddAlarm(1);
  SetRtc();
  // The pointer leads to the project's own location, so these writes take effect at once. Element
  // 2 is the kind of error and element 3 the alarm's number counted from 1: 4 means text "A4" in
  // row 3.
  DWORD* focus = m_world.Project().GetErrorFocus();
  focus[2] = Dlg::kAddressErrorKind;
  focus[3] = 4;
  std::string caption, event;
  bool addressFocused = false;
  m_driver.nested = [&](HWND editor) {
    caption = WindowText(editor);
    event = WindowText(GetDlgItem(editor, CDlgAlarmNodeEdit::kEventTextId));
    addressFocused = GetFocus() == GetDlgItem(editor, CDlgAlarmNodeEdit::kRegisterAddressId);
    Click(editor, IDCANCEL);
  };
  Dlg dialog(&m_world.Project());
  m_driver.script = [&](HWND window) {
    // What the dialog's own clock sends 300 ms after it shows.
    SendMessageA(window, WM_TIMER, Dlg::kErrorTimer, 0);
    Click(window, IDCANCEL);
  };
  dialog.DoModal();
  EXPECT_EQ(caption, "Edit Alarm");
  EXPECT_EQ(event, "A4");
  EXPECT_TRUE(addressFocused);
  EXPECT_EQ(dialog.GetSelectedRow(), 3);
  // Cleared, so opening the dialog again does not jump to the same alarm.
  EXPECT_EQ(focus[2], 0u);
}

}  // namespace
