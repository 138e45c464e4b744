// The soft element annotation dialog over a project's notes: areas, in-place edits and the
// import of a PLC documentation file made by the test writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "datafeatures/SoftElementAnnotationMG.h"
#include "devices/plc/DlgSoftElementAnnotation.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "platform/framework/FileDialogApi.h"
#include "platform/ui/ComboBoxControl.h"
#include "project/Project.h"
#include "support/DeviceTestEnvironment.h"
#include "support/DialogDriver.h"
#include "support/KlpcWriter.h"

using namespace klpc_test;

namespace {

using Dialog = CDlgSoftElementAnnotation;

// Member order matters: the environment is built before the project and destroyed after it. Each
// test creates its dialog locally, so the dialog is gone before the project it works on.
class SoftElementAnnotationDialog : public ::testing::Test {
 protected:
  // CB_SETCURSEL does not send CBN_SELCHANGE to the parent, so the notification is sent by hand.
  // Queued messages are then handled before returning, so that the caller can read the refilled
  // rows.
  void SelectArea(HWND dialog, int position) {
    SendDlgItemMessageA(dialog, Dialog::kAreaComboId, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(Dialog::kAreaComboId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, Dialog::kAreaComboId)));
    platform::ui::PumpMessages();
  }
  // Imitates an edit in the list: the text is put in the cell first, then the change is reported
  // with the row in wParam and the column in lParam. The order matters because the message does
  // not carry the text.
  void EditNote(HWND dialog, Dialog& owner, int row, const char* text) {
    owner.GetList().SetItemText(row, Dialog::kNoteColumn, text);
    SendMessageA(dialog, COM_GUI_EX::UWM_LIST_CELL_CHANGED, static_cast<WPARAM>(row), Dialog::kNoteColumn);
  }
  std::string Cell(Dialog& dialog, int row, int column) { return dialog.GetList().GetItemText(row, column).GetString(); }
  std::string WriteKlpc(const Bytes& bytes) {
    // ctest runs each test in its own process side by side: every test writes its own file.
    const std::string path =
        testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".KLPC";
    // Binary mode, because in text mode Windows would write each 0x0A byte as two bytes and change
    // the file's contents.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return path;
  }
  // Has to be called before the import button is clicked, because the file dialog is modal and the
  // click does not return until it has closed. The path is captured by value, as the function runs
  // after this one has returned.
  void ChooseFile(const std::string& path) {
    m_driver.nested = [path](HWND files) {
      SetDlgItemTextA(files, platform::framework::kFileDialogNameEditId, path.c_str());
      SendDlgItemMessageA(files, IDOK, BM_CLICK, 0, 0);
    };
  }

  device_test::CDeviceTestEnvironment m_environment;
  dialog_test::CDialogDriver m_driver;
  CProject m_project;
};

}  // namespace

TEST_F(SoftElementAnnotationDialog, AreasListTheirNotesAndSwitchingRefills) {
  Dialog dialog(&m_project);
  // The script runs while DoModal is waiting, so it has to close the dialog itself; the click on
  // Cancel at its end is what lets DoModal return.
  m_driver.script = [&](HWND modal) {
    char title[64] = {};
    GetWindowTextA(modal, title, sizeof title);
    EXPECT_STREQ(title, "Soft element annotation");
    HWND areas = GetDlgItem(modal, Dialog::kAreaComboId);
    ASSERT_EQ(SendMessageA(areas, CB_GETCOUNT, 0, 0), 10);
    char entry[64] = {};
    SendMessageA(areas, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, "Coil: M");
    SendMessageA(areas, CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, "Register: Z");
    platform::ui::PumpMessages();
    EXPECT_EQ(dialog.GetList().GetItemCount(), 9008);
    // Fewer notes: the list is emptied first; more: rows are overwritten and added.
    SelectArea(modal, 1);
    ASSERT_EQ(dialog.GetList().GetItemCount(), 512);
    // Rows count in decimal but X names are octal, so row 8 is X10 and row 15 is X17. C further
    // down is decimal, and there row and name agree.
    EXPECT_EQ(Cell(dialog, 8, 0), "X10");
    EXPECT_EQ(Cell(dialog, 15, 0), "X17");
    SelectArea(modal, 8);
    EXPECT_EQ(dialog.GetList().GetItemCount(), 32);
    SelectArea(modal, 6);
    EXPECT_EQ(dialog.GetList().GetItemCount(), 512);
    EXPECT_EQ(Cell(dialog, 511, 0), "C511");
    // The position in the combo box is not the area code: position 4 has code 5. Position 10 lies
    // one past the last of the ten entries and gives 254.
    EXPECT_EQ(Dialog::AreaCodeOfPosition(4), 5);
    EXPECT_EQ(Dialog::AreaCodeOfPosition(10), 254);
    SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(dialog.IsModified());
}

TEST_F(SoftElementAnnotationDialog, EditsStoreTrimmedNotesOnlyFromTheNoteColumn) {
  Dialog dialog(&m_project);
  m_driver.script = [&](HWND modal) {
    SelectArea(modal, 1);
    // A change reported for the name column is no edit, whatever the note cell holds.
    dialog.GetList().SetItemText(15, 1, "ignored");
    SendMessageA(modal, COM_GUI_EX::UWM_LIST_CELL_CHANGED, 15, 0);
    EXPECT_FALSE(dialog.IsModified());
    EditNote(modal, dialog, 15, "  start button  ");
    // The trimmed text is written back to the cell, so list and stored note agree. A note of
    // blanks only becomes empty.
    EXPECT_EQ(Cell(dialog, 15, 1), "start button");
    EditNote(modal, dialog, 3, "    ");
    EXPECT_EQ(Cell(dialog, 3, 1), "");
    // A click highlights its row and gives the previous one its normal colour back.
    dialog_test::ClickCell(modal, Dialog::kListId, 2, 0);
    dialog_test::ClickCell(modal, Dialog::kListId, 4, 2);
    // A second click in the same row, in another column, must not take the highlight away as if
    // the row were the previous one.
    dialog_test::ClickCell(modal, Dialog::kListId, 4, 3);
    EXPECT_EQ(dialog.GetList().GetCellBkColor(4, 0), GetStyleColor(102));
    EXPECT_EQ(dialog.GetList().GetCellBkColor(2, 0), GetStyleColor(101));
    SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Cancel does not undo edits: each is stored in the project's notes when the cell change is
  // reported, and the flag remains set after the dialog has closed.
  EXPECT_TRUE(dialog.IsModified());
  CSoftElementAnnotationMG& notes = *m_project.GetAnnotationMG();
  ASSERT_TRUE(notes.MoveFirst(1));
  tagSoftElementNote record;
  // Notes can only be read in sequence here, so sixteen calls are needed to leave the note of row
  // 15 in the record.
  for (int i = 0; i <= 15; ++i) notes.GetNext(1, &record);
  EXPECT_STREQ(record.name, "X17");
  EXPECT_STREQ(record.note, "start button");
}

TEST_F(SoftElementAnnotationDialog, ImportsADocumentationFileIntoTheRows) {
  // Notes are addressed by area code and index. Index 15 of area 1 meets the existing row X17,
  // index 600 lies beyond the 512 rows of that area, and area 5 is the one shown at position 4.
  const std::string path = WriteKlpc(MakeFile(
      Join({AnnotationTable({Area(1, {Note(1, 15, u"start"), Note(1, 600, u"extra")}), Area(5, {Note(5, 100, u"speed")})}),
            {0}})));
  Dialog dialog(&m_project);
  m_driver.script = [&](HWND modal) {
    SelectArea(modal, 1);
    // Cancelling the file dialog imports nothing.
    m_driver.nested = [](HWND files) { SendDlgItemMessageA(files, IDCANCEL, BM_CLICK, 0, 0); };
    SendDlgItemMessageA(modal, Dialog::kImportButtonId, BM_CLICK, 0, 0);
    platform::ui::PumpMessages();
    EXPECT_EQ(Cell(dialog, 15, 1), "");
    // Replaces the cancelling function set above, so the same button now leads to a chosen file.
    ChooseFile(path);
    SendDlgItemMessageA(modal, Dialog::kImportButtonId, BM_CLICK, 0, 0);
    platform::ui::PumpMessages();
    EXPECT_EQ(Cell(dialog, 15, 0), "X17");
    EXPECT_EQ(Cell(dialog, 15, 1), "start");
    // The note with index 600 has no row of its own and is added after the last one, as row 512
    // and without a name. The list grows by one row, not up to row 600.
    ASSERT_EQ(dialog.GetList().GetItemCount(), 513);
    EXPECT_EQ(Cell(dialog, 512, 0), "");
    EXPECT_EQ(Cell(dialog, 512, 1), "extra");
    SelectArea(modal, 4);
    EXPECT_EQ(Cell(dialog, 100, 0), "D100");
    EXPECT_EQ(Cell(dialog, 100, 1), "speed");
    SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(dialog.IsModified());  // an import is not an edit
  // A successful import shows no message box; one would have been recorded by the driver.
  EXPECT_TRUE(m_driver.boxes.empty());
  std::remove(path.c_str());
}

TEST_F(SoftElementAnnotationDialog, ADamagedFileIsReportedAndImportsNothing) {
  Bytes damaged = MakeFile(Join({AnnotationTable({Area(1, {Note(1, 15, u"start")})}), {0}}));
  // Removing the last 16 bytes leaves the beginning of the file intact, so the damage lies only at
  // its end.
  damaged.resize(damaged.size() - 16);
  const std::string path = WriteKlpc(damaged);
  Dialog dialog(&m_project);
  // The answer to the message box is prepared before the dialog opens, because the box appears
  // while the import click is still being handled.
  m_driver.answers = {IDOK};
  m_driver.script = [&](HWND modal) {
    SelectArea(modal, 1);
    ChooseFile(path);
    SendDlgItemMessageA(modal, Dialog::kImportButtonId, BM_CLICK, 0, 0);
    platform::ui::PumpMessages();
    // The file does contain a note for this row, so an empty cell shows that nothing was taken
    // over before the damage was noticed.
    EXPECT_EQ(Cell(dialog, 15, 1), "");
    SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
  };
  dialog.DoModal();
  ASSERT_EQ(m_driver.boxes.size(), 1u);
  EXPECT_EQ(m_driver.boxes[0], "The PLC documentation file is damaged; nothing was imported.");
  std::remove(path.c_str());
}
