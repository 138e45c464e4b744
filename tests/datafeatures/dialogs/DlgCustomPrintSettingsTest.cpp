#include "datafeatures/dialogs/DlgCustomPrintSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/dialogs/DlgCustomPrintNodeEdit.h"
#include "datafeatures/support/DialogProject.h"
#include "platform/ui/Message.h"

namespace {

using namespace dialog_test;
using CustomPrintSettingsDlg = CDlgCustomPrintSettings;

int ListRows(HWND dialog) {
  return static_cast<int>(SendMessageA(GetDlgItem(dialog, CustomPrintSettingsDlg::kListId), LVM_GETITEMCOUNT, 0, 0));
}

class CustomPrintList : public ::testing::Test {
 protected:
  CCustomPrintMG& Table() { return *m_world.Project().GetCustomPrintMG(); }
  // `count` events whose trigger addresses are 1, 2, …
  void AddEvents(int count) {
    for (int i = 0; i < count; ++i) {
      auto* event = new CCustomPrintNode(&m_world.Project(), m_world.Project().GetDevice());
      event->GetRecord().address = static_cast<WORD>(i + 1);
      Table().InsertNode(event, -1);
    }
  }
  std::vector<int> Addresses() {
    std::vector<int> addresses;
    for (int i = 0; i < Table().GetCount(); ++i) addresses.push_back(Table().GetNode(i)->GetRecord().address);
    return addresses;
  }

  data_test::CDialogProject m_world;
  CDialogDriver& m_driver = m_world.Driver();
};

// With 20 events Add, Insert, Copy and Copy to last are refused with the limit while Edit and
// Delete still work; without a selected row those four ask for one.
TEST_F(CustomPrintList, TwentyEventsRefuseTheAddingCommands) {
  AddEvents(20);
  int editors = 0;
  m_driver.nested = [&](HWND editor) {
    ++editors;
    Click(editor, IDCANCEL);
  };
  m_driver.answers = {IDOK, IDOK, IDOK, IDOK, IDOK, IDOK, IDOK};
  m_driver.script = [&](HWND dialog) {
    Click(dialog, CustomPrintSettingsDlg::kEditId);
    ClickCell(dialog, CustomPrintSettingsDlg::kListId, 4, 0);
    for (UINT id : {CustomPrintSettingsDlg::kAddId, CustomPrintSettingsDlg::kInsertId, CustomPrintSettingsDlg::kCopyId, CustomPrintSettingsDlg::kCopyToLastId}) Click(dialog, static_cast<int>(id));
    Click(dialog, CustomPrintSettingsDlg::kEditId);
    Click(dialog, CustomPrintSettingsDlg::kDeleteId);
    Click(dialog, IDCANCEL);
  };
  CustomPrintSettingsDlg dialog(&m_world.Project());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  const std::string limit = "The maximum number of items allowed for customized printing is 20.";
  EXPECT_EQ(m_driver.boxes, (std::vector<std::string>{"Please select a row at first!", limit, limit, limit, limit,
                                                      "Are you sure you want to delete the selected row?"}));
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(Table().GetCount(), 19);
  EXPECT_EQ(Table().GetNode(4)->GetRecord().address, 6);
  EXPECT_TRUE(dialog.IsModified());
}

// Copy of the third row puts the copy before it, both rows show the same event and the third
// stays selected; an Add cancelled in the editor changes nothing.
TEST_F(CustomPrintList, CopyKeepsTheSelectionAndACancelledAddChangesNothing) {
  AddEvents(4);
  m_driver.nested = [](HWND editor) { Click(editor, IDCANCEL); };
  int rowsAfterCancel = 0;
  CustomPrintSettingsDlg cancelled(&m_world.Project());
  m_driver.script = [&](HWND dialog) {
    Click(dialog, CustomPrintSettingsDlg::kAddId);
    rowsAfterCancel = ListRows(dialog);
    Click(dialog, IDCANCEL);
  };
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_FALSE(cancelled.IsModified());
  EXPECT_EQ(rowsAfterCancel, 4);
  EXPECT_EQ(Table().GetCount(), 4);

  m_driver.script = [&](HWND dialog) {
    ClickCell(dialog, CustomPrintSettingsDlg::kListId, 2, 1);
    Click(dialog, CustomPrintSettingsDlg::kCopyId);
    Click(dialog, IDCANCEL);
  };
  {
    CustomPrintSettingsDlg copied(&m_world.Project());
    EXPECT_EQ(copied.DoModal(), IDCANCEL);
    EXPECT_EQ(Addresses(), (std::vector<int>{1, 2, 3, 3, 4}));
    EXPECT_EQ(copied.GetSelectedRow(), 2);
    EXPECT_TRUE(copied.IsModified());
  }
  EXPECT_EQ(Table().GetSettings().eventCount, 5) << "the header follows the list when the dialog goes";
}

// A compile error on event index 1 opens that event's editor once the dialog shows, with the
// second row selected; the error location is cleared when the dialog goes.
TEST_F(CustomPrintList, CompileErrorOpensTheEventsEditor) {
  AddEvents(3);
  DWORD* focus = m_world.Project().GetErrorFocus();
  focus[2] = 151;
  focus[3] = 1;
  std::string editorCaption;
  int selectedWhenOpened = -1;
  CustomPrintSettingsDlg dialog(&m_world.Project());
  m_driver.nested = [&](HWND editor) {
    editorCaption = WindowText(editor);
    selectedWhenOpened = dialog.GetSelectedRow();
    Click(editor, IDCANCEL);
  };
  m_driver.script = [&](HWND window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (editorCaption.empty() && std::chrono::steady_clock::now() < deadline) {
      platform::ui::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Click(window, IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(editorCaption, "Edit [customized print events]");
  EXPECT_EQ(selectedWhenOpened, 1);
}

// However the dialog ends, the error location it was opened for is cleared.
TEST_F(CustomPrintList, ClosingClearsTheErrorLocation) {
  m_world.Project().GetErrorFocus()[2] = 150;
  m_driver.script = [](HWND window) { Click(window, IDCANCEL); };
  {
    CustomPrintSettingsDlg dialog(&m_world.Project());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(m_world.Project().GetErrorFocus()[2], 0u);
}

}  // namespace
