// The compile error table and its dialog, and the picture quality dialog, driven through the
// modal hook as a user would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/compiler/CompileError.h"
#include "devices/compiler/DlgCompileErrorMsg.h"
#include "devices/compiler/DlgCompileImageQuality.h"
#include "foundation/common/InitSetting.h"
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ComboBoxControl.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "support/DeviceTestEnvironment.h"
#include "support/DialogDriver.h"

using dialog_test::ClickCell;
using dialog_test::IsEnded;

namespace {

// Each test prepares its data, gives the driver a script, and opens a dialog with DoModal; the
// script then clicks and checks while the dialog is open. Script and answers must therefore be set
// before DoModal. Afterwards the tests look at the return code and at what was kept: the project's
// error focus for the error dialog, the default attributes and the profile for the quality dialog.
// The control class only fills in two overrides with empty bodies, so that a control can be placed
// on the fixture's screen.
class CErrorFixtureControl : public CControlBase {
 public:
  explicit CErrorFixtureControl(CScreenBase* owner) : CControlBase(owner, 1) {}
  int PrepareSave() override { return 0; }
  void BindAttributes() override {}
};

constexpr int kNumberType = 13;

class CompileErrorDialog : public ::testing::Test {
 protected:
  CompileErrorDialog() {
    m_screen.SetPageName("Main");
    m_control.SetType(kNumberType);
    m_control.SetID(7);
  }

  std::string Cell(COM_GUI_EX::CGUIEXCtrlList& list, int row, int column) {
    return list.GetItemText(row, column).GetString();
  }

  // Members are built in this order and destroyed in reverse: the environment exists before the
  // screen, control and project and outlives them, and the screen must precede the control that
  // takes its address.
  device_test::CDeviceTestEnvironment m_environment;
  dialog_test::CDialogDriver m_driver;
  CScreenBase m_screen{1};
  CErrorFixtureControl m_control{&m_screen};
  CProject m_project;
};

}  // namespace

TEST_F(CompileErrorDialog, ShowsEveryEntryWithItsPlaceMessageAndAction) {
  CCompileError errors;
  errors.AddCode10(&m_screen, &m_control);
  errors.AddCode1(&m_screen, &m_control);
  // Both halves are shown one higher than stored: the low word 4 becomes ID 5, the high word 2
  // becomes Detail 3.
  errors.AddItem(CCompileError::kCustomPrintDetail, 0x00020004, nullptr, nullptr);
  // Here the halves are shown as they are: the high word is the maximum 2, the low word the
  // current count 3.
  errors.AddItem(CCompileError::kTooManyAlarmBars, (2 << 16) | 3, &m_screen, nullptr);
  errors.AddItem(CCompileError::kSharedControlRegister, (3 << 16) | 1, nullptr, nullptr);
  CDlgCompileErrorMsg dialog(&m_project, &errors);
  CString typeName;
  // The type name is looked up instead of written out, so the expected place text follows the name
  // table. The "_7" at its end is the control's ID.
  ASSERT_TRUE(GetControlTypeName(kNumberType, typeName));
  const std::string controlPlace = "Screen:[Main], Control:[" + std::string(typeName.GetString()) + "_7]";
  m_driver.script = [&](HWND modal) {
    char title[128] = {};
    GetWindowTextA(modal, title, sizeof title);
    EXPECT_STREQ(title, "The current project has compile errors.");
    COM_GUI_EX::CGUIEXCtrlList& list = dialog.GetList();
    ASSERT_EQ(list.GetItemCount(), 5);
    // Rows are addressed from 0 but numbered from 1 in column 0. Column 2 holds the place, 3 the
    // message and 4 the action.
    EXPECT_EQ(Cell(list, 0, 0), "1");
    EXPECT_EQ(Cell(list, 4, 0), "5");
    EXPECT_EQ(Cell(list, 0, 2), controlPlace);
    EXPECT_EQ(Cell(list, 0, 3), "The control size is too small.");
    EXPECT_EQ(Cell(list, 0, 4), "Delete directly");
    EXPECT_EQ(list.GetCellBkColor(0, 4), 0xCCD0FFu);
    EXPECT_EQ(Cell(list, 1, 2), controlPlace);
    EXPECT_EQ(Cell(list, 1, 4), "Jump modify");
    EXPECT_EQ(list.GetCellBkColor(1, 4), 0xFFCCAAu);
    EXPECT_EQ(Cell(list, 2, 2), "Customized print settings");
    EXPECT_NE(Cell(list, 2, 3).find("ID 5, Detail 3"), std::string::npos) << Cell(list, 2, 3);
    // With a screen but no control, the place stops after the screen part.
    EXPECT_EQ(Cell(list, 3, 2), "Screen:[Main]");
    EXPECT_NE(Cell(list, 3, 3).find("current: 3, max: 2"), std::string::npos) << Cell(list, 3, 3);
    EXPECT_EQ(Cell(list, 4, 3), "The Control Register cannot be set to the same address! (Bright Control Register, "
                                "Touch Control Register)");
    SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Leaving by Cancel stores no entry, so the code slot of the error focus is still 0.
  EXPECT_EQ(m_project.GetErrorFocus()[2], 0u);
}

TEST_F(CompileErrorDialog, OnlyTheActionColumnActsAndDeletingAsksFirst) {
  CCompileError errors;
  errors.AddCode10(&m_screen, &m_control);
  errors.AddCode1(&m_screen, &m_control);
  CDlgCompileErrorMsg dialog(&m_project, &errors);
  // Used up in order: the first deletion question gets Cancel, the second OK.
  m_driver.answers = {IDCANCEL, IDOK};
  m_driver.script = [&](HWND modal) {
    COM_GUI_EX::CGUIEXCtrlList& list = dialog.GetList();
    // Another column only highlights its row; clicks outside the table do nothing.
    ClickCell(modal, CDlgCompileErrorMsg::kListId, 1, 2);
    // The table has two entries and its action column is 4, so row 9 and column 5 both miss it.
    // The highlight checked below is still the one from the first click.
    ClickCell(modal, CDlgCompileErrorMsg::kListId, 9, 4);
    ClickCell(modal, CDlgCompileErrorMsg::kListId, 0, 5);
    EXPECT_EQ(dialog.GetHighlightedRow(), 1);
    EXPECT_EQ(list.GetCellBkColor(1, 0), GetStyleColor(102));
    // The highlight leaves the action cell alone, which keeps the colour of its action.
    EXPECT_EQ(list.GetCellBkColor(1, 4), 0xFFCCAAu);
    EXPECT_FALSE(IsEnded(modal));
    // Deleting asks; Cancel keeps the dialog open, OK ends it.
    ClickCell(modal, CDlgCompileErrorMsg::kListId, 0, 4);
    // Clicking row 0 moved the highlight, so row 1 is back to its normal colour even though the
    // question was cancelled.
    EXPECT_EQ(list.GetCellBkColor(1, 0), GetStyleColor(101));
    ASSERT_EQ(m_driver.boxes.size(), 1u);
    EXPECT_EQ(m_driver.boxes[0], "Are you sure you want to delete this control directly?");
    EXPECT_FALSE(IsEnded(modal));
    ClickCell(modal, CDlgCompileErrorMsg::kListId, 0, 4);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(m_driver.boxes.size(), 2u);
  // Slot 2 holds the code of the chosen entry; its control and screen are stored beside it.
  EXPECT_EQ(m_project.GetErrorFocus()[2], static_cast<DWORD>(CCompileError::kControlTooSmall));
  EXPECT_EQ(m_project.GetErrorFocusControl(), &m_control);
  EXPECT_EQ(m_project.GetErrorFocusScreen(), &m_screen);

  // A jump needs no question and ends the dialog at once with its entry stored.
  CDlgCompileErrorMsg again(&m_project, &errors);
  // The same table is opened again. Confirming the deletion did not remove row 0 from it, so the
  // address entry is still row 1. The box count staying at 2 proves that no question was asked.
  m_driver.script = [&](HWND modal) { ClickCell(modal, CDlgCompileErrorMsg::kListId, 1, 4); };
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(m_driver.boxes.size(), 2u);
  EXPECT_EQ(m_project.GetErrorFocus()[2], static_cast<DWORD>(CCompileError::kRegisterAddress));
}

TEST_F(CompileErrorDialog, PictureQualityStaysBestAndIsSaved) {
  // Starts away from the best value, so the 100 read at the end must come from the dialog.
  CDefaultAttributes::GetInstance().SetImageQuality(60);
  CDlgCompileImageQuality dialog;
  m_driver.script = [&](HWND modal) {
    HWND list = GetDlgItem(modal, CDlgCompileImageQuality::kQualityListId);
    ASSERT_NE(list, nullptr);
    // Position 3, the last of four, is selected although the stored quality was 60, and the
    // disabled list keeps the user from changing it.
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 3);
    EXPECT_FALSE(IsWindowEnabled(list));
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 4);
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);

  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(CDefaultAttributes::GetInstance().GetImageQuality(), 100);
  char stored[16] = {};
  // Reads the profile through a fresh object, so this checks the stored setting and not just the
  // value held in memory.
  CInitSetting(GetApplicationProfilePath()).GetString("DEFAULT_ATTRIBUTES", "IMAGE_QUALITY", stored, sizeof stored, "");
  EXPECT_STREQ(stored, "100");
  // Cancel changes nothing.
  CDefaultAttributes::GetInstance().SetImageQuality(80);
  CDlgCompileImageQuality cancelled;
  m_driver.script = [](HWND modal) { SendDlgItemMessageA(modal, IDCANCEL, BM_CLICK, 0, 0); };
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(CDefaultAttributes::GetInstance().GetImageQuality(), 80);
  // Runs one step past both ends of the list: -1, which a combo box reports when nothing is
  // selected, and 4 both give 100, the same as position 3.
  for (int position = -1; position <= 4; ++position)
    EXPECT_EQ(CDlgCompileImageQuality::QualityOfChoice(position),
              position == 0 ? 60 : position == 1 ? 80 : position == 2 ? 90 : 100);
}
