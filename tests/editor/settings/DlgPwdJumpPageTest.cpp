#include <gtest/gtest.h>

#include <string>

#include "devices/DeviceBase.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "editor/settings/DlgPwdJumpPage.h"
#include "foundation/common/Language.h"
#include "platform/ui/Input.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

using namespace dialog_test;
using PwdJumpPageDlg = CDlgPwdJumpPage;

int PageList(int entry) { return static_cast<int>(PwdJumpPageDlg::kFirstPageListId) + entry; }
int Password(int entry) { return static_cast<int>(PwdJumpPageDlg::kFirstPasswordId) + entry; }

class PasswordPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_project.ReplaceDevice(2020), 1);
    m_project.AttachDevice();
    for (int i = 0; i < 3; ++i) ASSERT_NE(m_project.AddScreen(), nullptr);
    theApp.SetCurrentProject(&m_project);
  }
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  int Run(const CDialogDriver::Script& script) {
    m_driver.script = script;
    PwdJumpPageDlg dialog(&m_project);
    return dialog.DoModal();
  }
  int Param(int index) const { return m_project.GetSystemParameter(index); }

  device_test::CDeviceTestEnvironment m_environment;
  CDialogDriver m_driver;
  CProject m_project;
};

// Passwords typed for chosen pages are stored two digits a parameter and read back whole; a
// row left unused clears its parameters.
TEST_F(PasswordPages, PasswordsAreStoredTwoDigitsAParameterAndReadBack) {
  const struct {
    const char* typed;
    int page;
    int seventhParam;  // the entry's seventh password parameter
    int eighthParam;
    const char* readBack;
  } cases[] = {
      {"123456789012", 2, 0, 0, "123456789012"},
      {"1234567890123", 1, '3', 0, "1234567890123"},
      {"1234567890123456", 3, '3' | '4' << 8, '5' | '6' << 8, "1234567890123456"},
      {"", 0, 0, 0, ""},
  };
  for (int entry = 0; entry < 4; ++entry) {
    // Something stored before, so that clearing shows.
    PwdJumpPageDlg::WritePassword(m_project, entry, "999999999999999");
  }
  ASSERT_EQ(Run([&](HWND window) {
              for (int entry = 0; entry < 4; ++entry) {
                ChooseInList(Field(window, PageList(entry)), cases[entry].page);
                SetWindowTextA(Field(window, Password(entry)), cases[entry].typed);
              }
              Click(window, IDOK);
            }),
            IDOK);
  for (int entry = 0; entry < 4; ++entry) {
    SCOPED_TRACE(cases[entry].typed);
    const int first = PwdJumpPageDlg::kFirstPageParam + PwdJumpPageDlg::kStride * entry;
    EXPECT_EQ(Param(first), cases[entry].page);
    EXPECT_EQ(Param(first + 1), cases[entry].page ? ('1' | '2' << 8) : 0);
    EXPECT_EQ(Param(first + 7), cases[entry].seventhParam);
    EXPECT_EQ(Param(first + 8), cases[entry].eighthParam);
    EXPECT_EQ(std::string(PwdJumpPageDlg::ReadPassword(m_project, first + 1)), cases[entry].readBack);
  }
  std::string shown;
  Run([&](HWND window) {
    shown = WindowText(Field(window, Password(1)));
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(shown, "1234567890123");
}

// A password shorter than 12 digits keeps the dialog open with the message, the caret in
// that row, and nothing stored.
TEST_F(PasswordPages, ShortPasswordKeepsTheDialogOpenAndStoresNothing) {
  m_driver.answers.assign(1, IDOK);
  bool stayed = false;
  HWND focused = nullptr, expected = nullptr;
  ASSERT_EQ(Run([&](HWND window) {
              ChooseInList(Field(window, PageList(0)), 1);
              SetWindowTextA(Field(window, Password(0)), "123456789012");
              ChooseInList(Field(window, PageList(2)), 2);
              SetWindowTextA(Field(window, Password(2)), " 12345678901 ");
              Click(window, IDOK);
              stayed = !IsEnded(window);
              focused = GetFocus();
              expected = Field(window, Password(2));
              Click(window, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(focused, expected);
  EXPECT_EQ(m_driver.boxes, std::vector<std::string>{CLanguage::GetInstance().LoadText(13604)});
  EXPECT_EQ(Param(PwdJumpPageDlg::kFirstPageParam), 0);
  EXPECT_EQ(Param(PwdJumpPageDlg::kFirstPageParam + 1), 0);
}

// A password typed in a row left "--non-use--" would not be stored: the dialog stays open with
// the message naming the page, the page list of that row takes the keys, and nothing is
// stored; a page chosen for it then stores the password.
TEST_F(PasswordPages, PasswordWithoutPageKeepsTheDialogOpen) {
  m_driver.answers.assign(1, IDOK);
  bool stayed = false;
  HWND focused = nullptr, expected = nullptr;
  ASSERT_EQ(Run([&](HWND window) {
              ChooseInList(Field(window, PageList(1)), 0);
              SetWindowTextA(Field(window, Password(1)), "1234567890123456");
              Click(window, IDOK);
              stayed = !IsEnded(window);
              focused = GetFocus();
              expected = Field(window, PageList(1));
              ChooseInList(Field(window, PageList(1)), 3);
              Click(window, IDOK);
            }),
            IDOK);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(focused, expected);
  EXPECT_EQ(m_driver.boxes, std::vector<std::string>{"Please input valid data. (Page)"});
  const int first = PwdJumpPageDlg::kFirstPageParam + PwdJumpPageDlg::kStride;
  EXPECT_EQ(Param(first), 3);
  EXPECT_EQ(std::string(PwdJumpPageDlg::ReadPassword(m_project, first + 1)), "1234567890123456");
}

// The box marks every chosen page No-Load and stores 0; cleared it stores 1 and leaves the
// pages as they are. A page number beyond the screens shows as unused and is written as 0.
TEST_F(PasswordPages, NoPreloadBoxAndVanishedPages) {
  CScreensList* screens = m_project.GetScreensList();
  const int before = screens->GetScreenAt(0)->GetStartupPreload();
  m_project.SetSystemParameter(PwdJumpPageDlg::kFirstPageParam + PwdJumpPageDlg::kStride, 9);  // entry 1: no such screen
  m_project.SetSystemParameter(PwdJumpPageDlg::kPreloadParam, 1);                   // the box clear
  for (const bool box : {false, true}) {
    int shownEntry1 = -1;
    ASSERT_EQ(Run([&](HWND window) {
                shownEntry1 = ListChoice(Field(window, PageList(1)));
                ChooseInList(Field(window, PageList(3)), 2);
                SetWindowTextA(Field(window, Password(3)), "111122223333");
                if (box) Click(window, PwdJumpPageDlg::kNoPreloadBoxId);
                Click(window, IDOK);
              }),
              IDOK);
    EXPECT_EQ(shownEntry1, 0);
    EXPECT_EQ(Param(PwdJumpPageDlg::kFirstPageParam + PwdJumpPageDlg::kStride), 0);
    EXPECT_EQ(Param(PwdJumpPageDlg::kPreloadParam), box ? 0 : 1);
    EXPECT_EQ(screens->GetScreenAt(1)->GetStartupPreload(), box ? PwdJumpPageDlg::kNoLoad : before);
    EXPECT_EQ(screens->GetScreenAt(0)->GetStartupPreload(), before);
  }
}

}  // namespace
