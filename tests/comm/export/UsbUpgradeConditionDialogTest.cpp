// The password choice of the USB upgrade export, driven through the modal hook.
#include <gtest/gtest.h>

#include <string>

#include "comm/export/DlgExportUSBUpgradeCondition.h"
#include "devices/support/DialogDriver.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/EditControl.h"

namespace {

// One run of the dialog: the first choice is made, then the text is typed, then the second choice
// is made, and OK follows.
struct tagPasswordCase {
  const char* what;
  int choice;         // -1 leaves the list alone
  const char* typed;  // null types nothing
  int secondChoice;   // -1 for none
  // What GetPassword returns: 1 when a password is wanted, 0 when not.
  int expectedFlag;
  const char* expectedPassword;
};

// Holds the driver for both fixtures below. They are separate because TEST_P needs a parameterised
// fixture and TEST_F a plain one.
class UsbUpgradeConditionDialogBase {
 protected:
  dialog_test::CDialogDriver m_driver;
};

class UsbUpgradeConditionDialog : public testing::TestWithParam<tagPasswordCase>, public UsbUpgradeConditionDialogBase {};
class UsbUpgradeConditionEdit : public testing::Test, public UsbUpgradeConditionDialogBase {};

// CB_SETCURSEL does not send CBN_SELCHANGE to the parent, so the notification is sent by hand.
// Without it the dialog would not learn of the choice.
void Choose(HWND dialog, int position) {
  HWND list = GetDlgItem(dialog, CDlgExportUSBUpgradeCondition::kChoiceId);
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CDlgExportUSBUpgradeCondition::kChoiceId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

}  // namespace

TEST_P(UsbUpgradeConditionDialog, OkGivesTheChosenPassword) {
  const tagPasswordCase& c = GetParam();
  CDlgExportUSBUpgradeCondition dialog;
  m_driver.script = [&](HWND modal) {
    HWND edit = GetDlgItem(modal, CDlgExportUSBUpgradeCondition::kPasswordId);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_EQ(SendMessageA(GetDlgItem(modal, CDlgExportUSBUpgradeCondition::kChoiceId), CB_GETCURSEL, 0, 0), 0);
    if (c.choice >= 0) Choose(modal, c.choice);
    // Only position 1 enables the edit, so a row with -1 expects it to stay disabled.
    EXPECT_EQ(IsWindowEnabled(edit) != FALSE, c.choice == 1);
    if (c.typed) SetWindowTextA(edit, c.typed);
    if (c.secondChoice >= 0) {
      Choose(modal, c.secondChoice);
      EXPECT_EQ(IsWindowEnabled(edit) != FALSE, c.secondChoice == 1);
    }
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The marker text shows whether GetPassword wrote to its argument. With flag 0 it must be left
  // alone.
  CString password("unchanged");
  EXPECT_EQ(dialog.GetPassword(password), c.expectedFlag);
  EXPECT_STREQ(password.GetString(), c.expectedPassword);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsbUpgradeConditionDialog,
    testing::Values(tagPasswordCase{"no", -1, nullptr, -1, 0, "unchanged"},
                    tagPasswordCase{"yes-empty", 1, nullptr, -1, 1, ""},
                    tagPasswordCase{"yes-blanks-trimmed", 1, "  line 7 \t", -1, 1, "line 7"},
                    tagPasswordCase{"yes-typed-then-no", 1, "secret", 0, 0, "unchanged"}),
    [](const testing::TestParamInfo<tagPasswordCase>& info) {
      // GoogleTest allows only letters, digits and underscores here, so "yes-empty" becomes
      // "yes_empty".
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

// The password is typed unseen: the edit masks it (on screen and in what it shows to others),
// and takes at most 30 characters.
TEST_F(UsbUpgradeConditionEdit, TheEditMasksAndTakesAtMostThirtyCharacters) {
  CDlgExportUSBUpgradeCondition dialog;
  m_driver.script = [&](HWND modal) {
    // The edit starts disabled, so the choice must come before the typing.
    Choose(modal, 1);
    HWND edit = GetDlgItem(modal, CDlgExportUSBUpgradeCondition::kPasswordId);
    EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    SetFocus(edit);
    // The characters are sent as keystrokes because an edit's text limit holds for typing, not for
    // SetWindowText.
    for (int i = 0; i < 40; ++i) SendMessageA(edit, WM_CHAR, 'a' + i % 26, 0);
    SendDlgItemMessageA(modal, IDOK, BM_CLICK, 0, 0);
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  CString password;
  ASSERT_EQ(dialog.GetPassword(password), 1);
  // Of the 40 letters sent, 30 remain. None is a blank, so trimming cannot account for the shorter
  // length.
  EXPECT_EQ(password.GetLength(), 30);
}
