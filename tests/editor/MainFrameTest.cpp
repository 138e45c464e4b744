// The main frame: the keys that pass its accelerators, the auto-save clock, the language
// switch and the firmware-update-on-download option.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/MainFrame.h"
#include "editor/TavolexApp.h"
#include "foundation/common/InitSetting.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIKit.h"
#include "platform/TempFolder.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogApi.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "project/DefaultAttributes.h"
#include "tests/support/FileText.h"

namespace {

using test_files::ReadAll;

// Checks what the main frame does with commands, clock ticks and sizing messages, using a real
// frame window in a temporary home folder. SetUp writes a profile there, starts the services the
// frame needs and loads the frame; TearDown undoes this after each test. Message boxes never wait
// for a user: a modal hook keeps their text in m_boxes and closes them with m_answer. A test
// therefore sets m_answer, sends a command, then reads the boxes, the settings singletons or the
// profile on disk. The accelerator test needs no window and does without the fixture.
class MainFrame : public ::testing::Test {
 protected:
  // The home folder and its profile must exist before SelectLanguage runs, since the box texts the
  // tests compare are the English ones.
  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    std::ofstream(m_home / "Tavolex.INI", std::ios::binary) << "[SYSTEM_LANGUANGE]\r\nKEY_LANGUAGE=0\r\n";
    CLanguage::GetInstance().SelectLanguage();
    CLanguage::GetInstance().ApplyLanguage();
    CDefaultAttributes::GetInstance().Init();
    CParametersBase::GetInstance().Init(1.0);
    COM_GUI_EX::StartupGUIKit(nullptr);
    // The text is copied before EndDialog, while the box still has its controls. The answer is
    // read when a box opens, so a test can change it between two commands.
    m_previousHook = platform::ui::SetModalHook([this](HWND box) {
      char text[1024] = {};
      GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof text);
      m_boxes.push_back(text);
      EndDialog(box, m_answer);
    });
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame(CMainFrame::kResourceId));
    m_frame->ForgetPlacement();
  }
  void TearDown() override {
    if (m_frame) m_frame->DestroyWindow();
    // The installed hook captures this fixture, so it must be replaced before the fixture is
    // destroyed.
    platform::ui::SetModalHook(m_previousHook);
    theApp.DeleteDesignManager();
    COM_GUI_EX::ShutdownGUIKit();
  }

  // SendMessage returns only after the handler has finished, box included, so results can be
  // checked on the next line.
  void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id, 0); }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  CMainFrame* m_frame = nullptr;  // freed by its window's end
  std::vector<std::string> m_boxes;
  INT_PTR m_answer = IDOK;
  platform::ui::ModalHook m_previousHook;
};

}  // namespace

TEST(MainFrameKeys, EditKeysPassTheAcceleratorsOutsideTheScreenView) {
  struct Case {
    UINT message;
    WPARAM key;
    bool ctrl;
    const char* target;
    BOOL bypass;
  };
  // The same key gives different results by message, Ctrl state and target class. VK_DELETE has
  // the same number as the character '.', so a full stop typed into an edit field arrives as
  // WM_CHAR with that value and must not count as the Delete key.
  const Case cases[] = {
      {WM_KEYDOWN, 'C', true, "CEdit", TRUE},          {WM_KEYDOWN, 'X', true, "CWnd", TRUE},
      {WM_KEYDOWN, 'V', true, "CEdit", TRUE},          {WM_SYSKEYDOWN, VK_DELETE, false, "CEdit", TRUE},
      {WM_KEYDOWN, VK_DELETE, true, "CEdit", TRUE},    {WM_KEYDOWN, 'C', false, "CEdit", FALSE},
      {WM_KEYDOWN, 'A', true, "CEdit", TRUE},         {WM_KEYDOWN, VK_INSERT, true, "CEdit", FALSE},
      {WM_KEYDOWN, 'C', true, "CTavolexView", FALSE},  {WM_KEYDOWN, VK_DELETE, false, "CTavolexView", FALSE},
      {WM_KEYUP, 'C', true, "CEdit", FALSE},           {WM_CHAR, VK_DELETE, false, "CEdit", FALSE},
      {WM_KEYDOWN, 'Z', true, "CEdit", TRUE},          {WM_KEYDOWN, 'Z', true, "CTavolexView", FALSE},
      {WM_KEYDOWN, 'A', false, "CEdit", FALSE},        {WM_KEYDOWN, 'A', true, "CTavolexView", FALSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMainFrame::BypassesAccelerators(c.message, c.key, c.ctrl, c.target), c.bypass)
        << c.message << " " << c.key << " " << c.ctrl << " " << c.target;
}

TEST_F(MainFrame, TitleAndScratchList) {
  char title[256] = {};
  m_frame->GetWindowText(title, sizeof title);
  EXPECT_EQ(std::string(title), "Tavolex 2020 Corvane HMI Software V4.87");
  ASSERT_NE(m_frame->GetScratchList(), nullptr);
  // Comparing handles shows that both calls lead to one window, whichever objects wrap it.
  EXPECT_EQ(m_frame->GetDlgItem(CMainFrame::kScratchListId)->GetSafeHwnd(), m_frame->GetScratchList()->GetSafeHwnd());
  EXPECT_FALSE(m_frame->GetScratchList()->IsWindowVisible());
}

// Five minutes: the clock wraps at its 301st tick; interval 0 never lets the ticks grow.
TEST_F(MainFrame, AutoSaveClock) {
  CDefaultAttributes::GetInstance().SetAutoSaveMinutes(5);
  // 5 minutes are 5 * 60 = 300 ticks, one per second; the count reaches the full 300 before the
  // next tick wraps it.
  for (int tick = 1; tick <= 300; ++tick) m_frame->OnAutoSaveTick();
  EXPECT_EQ(m_frame->GetAutoSaveTicks(), 300);
  m_frame->OnAutoSaveTick();
  EXPECT_EQ(m_frame->GetAutoSaveTicks(), 0);
  CDefaultAttributes::GetInstance().SetAutoSaveMinutes(0);
  for (int tick = 0; tick < 3; ++tick) {
    m_frame->OnAutoSaveTick();
    EXPECT_EQ(m_frame->GetAutoSaveTicks(), 0);
  }
  // The defaults are a singleton that outlives this frame, so the interval is not left at 0.
  CDefaultAttributes::GetInstance().SetAutoSaveMinutes(5);
}

// Choosing the language that runs says a restart is needed and leaves the profile alone;
// the other one is stored for the next start.
TEST_F(MainFrame, LanguageSwitch) {
  const std::string before = ReadAll(m_home / "Tavolex.INI");
  Command(CMainFrame::kEnglishCommand);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Language changed, Please restart this software.");
  // The whole file is compared, so a rewrite that changed any byte would fail too.
  EXPECT_EQ(ReadAll(m_home / "Tavolex.INI"), before);
  Command(CMainFrame::kChineseCommand);
  EXPECT_EQ(m_boxes.size(), 2u);
  int followSystem = 0;
  EXPECT_EQ(CDefaultAttributes::GetInstance().GetLanguageSetting(followSystem), 1);
  EXPECT_EQ(CLanguage::GetInstance().IsChinese(), 0);  // the running program keeps its language
}

// Switching it on never asks; switching it off asks, and Cancel keeps it on.
TEST_F(MainFrame, FirmwareUpdateOnDownloadBothWays) {
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  // Starting from off makes the first command the one that switches the option on.
  defaults.SetFirmwareAutoUpdate(0);
  Command(CMainFrame::kFirmwareOnDownloadCommand);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(defaults.IsFirmwareAutoUpdate(), 1);
  m_answer = IDCANCEL;
  Command(CMainFrame::kFirmwareOnDownloadCommand);
  ASSERT_EQ(m_boxes.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the beginning of the text and
  // leaves its ending free.
  EXPECT_EQ(m_boxes[0].rfind("Do you want to cancel the firmware update when downloading?", 0), 0u);
  EXPECT_EQ(defaults.IsFirmwareAutoUpdate(), 1);
  m_answer = IDOK;
  Command(CMainFrame::kFirmwareOnDownloadCommand);
  EXPECT_EQ(defaults.IsFirmwareAutoUpdate(), 0);
  // The key must directly follow its section line, and it must be on disk as soon as the command
  // returns.
  EXPECT_NE(ReadAll(m_home / "Tavolex.INI").find("[FIRMWARE_OPTIONS]\r\nKEY_AUTO_UPDATE=0"), std::string::npos);
}

// A border dragged too small stops at the smallest size of the metrics, on the dragged side.
TEST_F(MainFrame, SizingStopsAtTheSmallestSize) {
  struct Case {
    WPARAM side;
    RECT dragged;
    RECT expected;
  };
  // The smallest size here is 900 by 600. Dragging the bottom right corner from (100, 100) gives
  // 100 + 900 = 1000 and 100 + 600 = 700; dragging the top left one keeps 300 and 200 and moves
  // the other edges to -600 and -400. In the third case only the width is too small, so the height
  // of 800 stays.
  const Case cases[] = {
      {WMSZ_BOTTOMRIGHT, {100, 100, 300, 200}, {100, 100, 1000, 700}},
      {WMSZ_TOPLEFT, {100, 100, 300, 200}, {-600, -400, 300, 200}},
      {WMSZ_RIGHT, {0, 0, 100, 800}, {0, 0, 900, 800}},
      {WMSZ_BOTTOMRIGHT, {0, 0, 1200, 900}, {0, 0, 1200, 900}},
  };
  for (const Case& c : cases) {
    // WM_SIZING passes a pointer to the rectangle and the handler corrects it in place, so each
    // case works on a copy.
    RECT rect = c.dragged;
    m_frame->SendMessage(WM_SIZING, c.side, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.left, c.expected.left) << c.side;
    EXPECT_EQ(rect.top, c.expected.top) << c.side;
    EXPECT_EQ(rect.right, c.expected.right) << c.side;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << c.side;
  }
}
