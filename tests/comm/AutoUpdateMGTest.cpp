// The firmware update against the stand-in tool, a real second process that the update
// writes out of this test program's resources, starts and drives. The update's own waits
// run on the manual clock; the driver below moves it on while the tool runs in real time.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/AutoUpdateMG.h"
#include "comm/WaitingDlg.h"
#include "comm/drivers/KlHidDrive.h"
#include "foundation/common/Language.h"
#include "platform/FakeToolProcess.h"
#include "platform/TempFolder.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Clock.h"
#include "platform/win/StateFolders.h"

namespace {

std::mutex g_relayedMutex;
std::vector<std::string> g_relayed;

void RecordRelayed(LPCSTR text) {
  std::lock_guard<std::mutex> lock(g_relayedMutex);
  g_relayed.emplace_back(text ? text : "");
}

std::vector<std::string> Relayed() {
  std::lock_guard<std::mutex> lock(g_relayedMutex);
  return g_relayed;
}

bool ProcessGone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0; }

class AutoUpdateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The run folder is made once per process; it must not live in one test's folder.
    test::ScopedEnvironment environment;
    environment.Unset("TAVOLEX_HOME");
    platform::PrivateRunFolder();
  }

  void SetUp() override {
    m_environment.Set("TAVOLEX_HOME", m_home.Path());
    m_environment.Set("TAVOLEX_FAKE_TOOL_LOG", LogPath());
    m_environment.Set("TAVOLEX_FAKE_TOOL_PANEL", "panel-7");
    m_environment.Set("TAVOLEX_FAKE_TOOL_MODE", "flash");
    {
      std::lock_guard<std::mutex> lock(g_relayedMutex);
      g_relayed.clear();
    }
    g_noPanelAttached = 0;
    platform::SetManualClock(1000, 1700000000);
  }

  void TearDown() override {
    platform::UseSystemClock();
    g_noPanelAttached = 1;
  }

  std::string LogPath() const { return m_home / "tool.log"; }
  std::string Log() const { return test::ReadText(LogPath()); }
  bool LogHas(const std::string& line) const { return ("\n" + Log()).find("\n" + line + "\n") != std::string::npos; }
  pid_t ToolPid() const {
    const std::string log = Log();
    const auto at = log.find("started ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::atoi(log.c_str() + at + 8));
  }

  // Whether a tool this process started is still loading: it has not said so in its log
  // yet (and, unless it never shows a window, has not shown its dialog).
  bool ToolStarting() const {
    const std::string log = Log();
    const bool hidden = std::getenv("TAVOLEX_FAKE_TOOL_MODE") == std::string("hidden");
    if (log.find("started") != std::string::npos && (hidden || log.find("ready") != std::string::npos)) return false;
    DIR* threads = opendir("/proc/self/task");
    if (!threads) return false;
    bool starting = false;
    while (const dirent* entry = readdir(threads)) {
      if (entry->d_name[0] == '.') continue;
      std::istringstream children(test::ReadText(std::string("/proc/self/task/") + entry->d_name + "/children"));
      for (std::string child; children >> child;)
        if (test::ReadText("/proc/" + child + "/comm").rfind("Tavolex_Framewa", 0) == 0) starting = true;
    }
    closedir(threads);
    return starting;
  }

  // Moves the manual clock on (10 ms per real millisecond) until `finished` says so; the
  // clock stands still while the tool is starting up, so that its start costs no simulated
  // time however slow the machine is. Returns the simulated milliseconds that passed.
  ULONGLONG DriveClock(const std::function<bool()>& finished) {
    ULONGLONG advanced = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!finished() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (ToolStarting()) continue;
      platform::AdvanceManualClock(10);
      advanced += 10;
    }
    return advanced;
  }

  int RunUpdate(CAutoUpdateMG& update, ULONGLONG* elapsed = nullptr) {
    std::atomic<bool> done{false};
    int result = -1;
    std::thread worker([&] {
      result = update.RunUpdate();
      done = true;
    });
    const ULONGLONG advanced = DriveClock([&] { return done.load(); });
    worker.join();
    if (elapsed) *elapsed = advanced;
    return result;
  }

  // The whole path: the update runs on its worker and reports to an owner window.
  int RunThroughWorker(CAutoUpdateMG& update, LPCSTR port) {
    const HWND hwnd = CreateWindowExA(0, "Static", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd owner;
    owner.Attach(hwnd);
    update.SetOwner(&owner);
    update.StartUpdate(port);
    MSG message{};
    bool reported = false;
    DriveClock([&] {
      reported = reported || PeekMessageA(&message, hwnd, UWM_FWUPDATE_DONE, UWM_FWUPDATE_DONE, PM_REMOVE);
      return reported;
    });
    owner.Detach();
    DestroyWindow(hwnd);
    if (!reported) return -1;
    EXPECT_EQ(message.wParam, UWM_FWUPDATE_START);
    return static_cast<int>(message.lParam);
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
};

TEST_F(AutoUpdateTest, WithoutAPanelGivesUpAfterThirtySecondsAndNeverStartsTheTool) {
  g_noPanelAttached = 1;
  CAutoUpdateMG update;
  ULONGLONG elapsed = 0;
  EXPECT_EQ(RunUpdate(update, &elapsed), CAutoUpdateMG::kUpdateNoPanel) << "not told apart from a failed write";
  EXPECT_GE(elapsed, 200u * 150u);
  EXPECT_FALSE(test::Exists(LogPath()));
  EXPECT_FALSE(test::Exists(std::string(update.GetToolPath())));
}

TEST_F(AutoUpdateTest, FlashesClosesTheLeftoverToolAndCleansUp) {
  // A tool left over from an earlier run, with the editor's project in its list.
  test::FakeToolProcess leftover(TAVOLEX_FAKE_TOOL, "flash", "old", m_home / "leftover.log");
  ASSERT_TRUE(leftover.WaitForLog("ready"));
  CAutoUpdateMG update;
  update.SetStatusObserver(RecordRelayed);
  // Whatever lies at the tool's path is replaced by this run's own copy.
  const std::string toolPath(update.GetToolPath());
  test::WriteText(toolPath, "#!/bin/sh\ntouch " + (m_home / "planted-ran") + "\n");

  EXPECT_EQ(RunUpdate(update), 1);

  EXPECT_TRUE(leftover.WaitForLog("close"));
  EXPECT_FALSE(test::Exists(m_home / "planted-ran"));
  EXPECT_TRUE(LogHas("manual 1"));
  EXPECT_TRUE(LogHas("cycle 1"));
  EXPECT_TRUE(LogHas("cycle 0"));
  EXPECT_TRUE(LogHas("close"));
  EXPECT_TRUE(ProcessGone(ToolPid()));
  EXPECT_FALSE(test::Exists(toolPath));

  // Writing progress shows in the UI language with the figures kept; once writing was seen,
  // anything else reads as "about to complete".
  CLanguage& language = CLanguage::GetInstance();
  const std::string inProgress = language.LoadText(11630);
  const std::string aboutToComplete = language.LoadText(11606);
  const std::vector<std::string> relayed = Relayed();
  const auto writing = std::find_if(relayed.begin(), relayed.end(), [&](const std::string& text) {
    return text.rfind(inProgress + "...", 0) == 0 && text.back() == '%';
  });
  ASSERT_NE(writing, relayed.end());
  EXPECT_NE(std::find(writing, relayed.end(), aboutToComplete), relayed.end());
  EXPECT_EQ(relayed.back(), aboutToComplete);
}

// The tool's folder has a blank in its name, and a program waits at the part of the path
// before the blank (anyone can make it there in a shared temporary folder): the tool is
// started, never that program.
TEST_F(AutoUpdateTest, AToolInAFolderWithABlankIsStartedNotAProgramBesideIt) {
  const std::string folder = m_home / "x y";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string planted = m_home / "x";
  test::WriteText(planted, "#!/bin/sh\ntouch " + (m_home / "planted-ran") + "\n");
  ASSERT_EQ(chmod(planted.c_str(), 0700), 0);
  CAutoUpdateMG update;
  update.SetToolFolder((folder + "/").c_str());

  EXPECT_EQ(RunUpdate(update), 1);
  EXPECT_FALSE(test::Exists(m_home / "planted-ran"));
  EXPECT_TRUE(LogHas("cycle 1"));
  EXPECT_FALSE(test::Exists(std::string(update.GetToolPath())));
}

TEST_F(AutoUpdateTest, PicksThePanelsPortByItsBracketTextThroughTheWorker) {
  m_environment.Set("TAVOLEX_FAKE_TOOL_PANEL", "other,panel-7");
  CAutoUpdateMG update;
  EXPECT_EQ(RunThroughWorker(update, "/dev/hidraw3 0003:0483:70D8.0001 panel-7"), 1);
  // The tool rebuilds its list on each change, so the choice is made twice.
  const std::string log = Log();
  std::size_t selections = 0;
  for (std::size_t at = log.find("select 1\n"); at != std::string::npos; at = log.find("select 1\n", at + 1)) ++selections;
  EXPECT_EQ(selections, 2u);
  EXPECT_EQ(log.find("select 0"), std::string::npos);
}

TEST_F(AutoUpdateTest, EndsAToolWhoseWindowNeverAppears) {
  m_environment.Set("TAVOLEX_FAKE_TOOL_MODE", "hidden");
  CAutoUpdateMG update;
  EXPECT_EQ(RunUpdate(update), 0);
  ASSERT_NE(ToolPid(), 0);
  EXPECT_TRUE(ProcessGone(ToolPid()));
  EXPECT_FALSE(test::Exists(std::string(update.GetToolPath())));
}

TEST_F(AutoUpdateTest, EndsAToolThatIgnoresTheFinalClose) {
  m_environment.Set("TAVOLEX_FAKE_TOOL_MODE", "stubborn");
  CAutoUpdateMG update;
  EXPECT_EQ(RunUpdate(update), 1);
  EXPECT_TRUE(LogHas("close ignored"));
  EXPECT_TRUE(ProcessGone(ToolPid()));
}

TEST_F(AutoUpdateTest, DestructionStopsARunningUpdateAndItsTool) {
  m_environment.Set("TAVOLEX_FAKE_TOOL_MODE", "never");
  pid_t tool = 0;
  {
    CAutoUpdateMG update;
    update.StartUpdate(nullptr);
    DriveClock([&] { return LogHas("cycle 1"); });
    tool = ToolPid();
    ASSERT_FALSE(ProcessGone(tool));
  }
  EXPECT_TRUE(ProcessGone(tool));
}

// Shows the box modally while a second thread moves the clock on 100 ms at a time; returns
// the simulated milliseconds until the box closed.
ULONGLONG ShowBoxWithClock(CAutoUpdateMG& update) {
  std::atomic<bool> closed{false};
  std::atomic<ULONGLONG> elapsed{0};
  std::thread clock([&] {
    while (!closed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      platform::AdvanceManualClock(100);
      elapsed += 100;
    }
  });
  update.ShowWaitingDlg(nullptr);
  closed = true;
  clock.join();
  return elapsed;
}

TEST_F(AutoUpdateTest, WaitingBoxIsShownOnceAndClosesItselfAfterItsTimeout) {
  CAutoUpdateMG update;
  bool shown = false;
  bool secondReturned = false;
  std::string status;
  const auto previous = platform::ui::SetModalHook([&](HWND box) {
    char caption[64] = {};
    GetWindowTextA(box, caption, sizeof caption);
    EXPECT_STREQ(caption, CLanguage::GetInstance().LoadText(3200));
    shown = CAutoUpdateMG::IsWaitingDlgShown();
    update.ShowWaitingDlg(nullptr);  // a second box is never made
    secondReturned = true;
    update.SetWaitingText("IAP Writting 3%");
    status = CAutoUpdateMG::TakeWaitingText();
  });
  EXPECT_GE(ShowBoxWithClock(update), 2001u * 100u);
  platform::ui::SetModalHook(previous);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(secondReturned);
  EXPECT_EQ(status, "[ IAP Writting 3% ]");
  EXPECT_FALSE(CAutoUpdateMG::IsWaitingDlgShown());
}

TEST_F(AutoUpdateTest, WaitingBoxClosesWhenTold) {
  CAutoUpdateMG update;
  const auto previous = platform::ui::SetModalHook([&](HWND) { update.CloseWaitingDlg(); });
  EXPECT_LT(ShowBoxWithClock(update), 2000u * 100u);
  platform::ui::SetModalHook(previous);
}

TEST(AutoUpdateTextTest, BracketTextAndRelayRules) {
  const struct {
    const char* in;
    const char* out;
  } brackets[] = {
      {"Orvalen USB #1 [panel-7]", "panel-7"},
      {"a [x] b [y]", "y"},
      {"[at-start]", "[at-start]"},  // '[' at position 0: compared whole
      {"COM1", "COM1"},
      {"odd ]x[", "odd ]x["},
      {"x[]", ""},
  };
  for (const auto& c : brackets) {
    CString text = c.in;
    CAutoUpdateMG::ExtractBracketText(text);
    EXPECT_STREQ(static_cast<LPCSTR>(text), c.out) << c.in;
  }
}

}  // namespace
