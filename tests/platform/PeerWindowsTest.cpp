// Windows of another process: the stand-in firmware tool runs as a real second process and
// is found, read and driven through the window functions.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/FakeToolProcess.h"
#include "platform/TempFolder.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Message.h"
#include "platform/ui/PeerChannel.h"
#include "platform/ui/PeerFrame.h"
#include "platform/ui/PeerWindows.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/Wait.h"

namespace {

using namespace platform::ui;

constexpr char kTitle[] = "Download software for Zezo ZOV";

class PeerWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_environment.Set("TAVOLEX_HOME", m_home.Path()); }

  std::unique_ptr<test::FakeToolProcess> StartTool(const std::string& mode, const std::string& panel,
                                                   bool waitReady = true) {
    auto tool = std::make_unique<test::FakeToolProcess>(TAVOLEX_FAKE_TOOL, mode, panel,
                                                        m_home / ("tool-" + std::to_string(m_tools++) + ".log"));
    EXPECT_TRUE(tool->Started());
    if (waitReady) {
      EXPECT_TRUE(tool->WaitForLog("ready"));
    }
    return tool;
  }

  // The foreign dialog whose process is the given one.
  static HWND DialogOf(DWORD processId) {
    for (HWND found = FindWindowA(nullptr, kTitle); found; found = FindWindowExA(nullptr, found, nullptr, kTitle)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(found, &owner);
      if (owner == processId) return found;
    }
    return nullptr;
  }

  static std::string Text(HWND hwnd, int size = 260) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const int length = GetWindowTextA(hwnd, buffer.data(), size);
    return buffer.substr(0, static_cast<std::size_t>(length));
  }

  static std::string ItemText(HWND combo, int index) {
    const auto length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return "<error>";
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.substr(0, static_cast<std::size_t>(length));
  }

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  int m_tools = 0;
};

TEST_F(PeerWindowsTest, FindsEachToolByTitleAndNextAfterInAStableOrder) {
  const auto first = StartTool("flash", "panel-a");
  const auto second = StartTool("flash", "panel-b");

  const HWND found = FindWindowA(nullptr, kTitle);
  ASSERT_TRUE(IsForeignWindow(found));
  const HWND next = FindWindowExA(nullptr, found, nullptr, kTitle);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, found);
  EXPECT_EQ(FindWindowExA(nullptr, next, nullptr, kTitle), nullptr);
  EXPECT_EQ(FindWindowA(nullptr, kTitle), found);  // the same window keeps its handle
  EXPECT_EQ(FindWindowA("FakeFirmwareTool", kTitle), found);
  EXPECT_EQ(FindWindowA("OtherClass", kTitle), nullptr);

  // The window's thread is the process's main thread, whose id is the process id.
  DWORD processA = 0;
  DWORD processB = 0;
  EXPECT_EQ(GetWindowThreadProcessId(found, &processA), processA);
  EXPECT_EQ(GetWindowThreadProcessId(next, &processB), processB);
  EXPECT_TRUE((processA == first->ProcessId() && processB == second->ProcessId()) ||
              (processA == second->ProcessId() && processB == first->ProcessId()));

  int counted = 0;
  EnumWindows([](HWND hwnd, LPARAM count) -> BOOL {
    char title[64] = {};
    if (GetWindowTextA(hwnd, title, sizeof title) && std::strcmp(title, kTitle) == 0) ++*reinterpret_cast<int*>(count);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&counted));
  EXPECT_EQ(counted, 2);
}

TEST_F(PeerWindowsTest, ReadsForeignTitlesAndComboTexts) {
  const auto tool = StartTool("flash", "hid-0001:00");
  const HWND dialog = DialogOf(tool->ProcessId());
  ASSERT_NE(dialog, nullptr);

  EXPECT_EQ(Text(dialog), kTitle);
  EXPECT_EQ(Text(dialog, 9), "Download");  // bounded by the caller's buffer
  const HWND ports = GetDlgItem(dialog, 1002);
  ASSERT_TRUE(IsForeignWindow(ports));
  EXPECT_EQ(SendMessageA(ports, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(ItemText(ports, 0), "Orvalen USB #1 [hid-0001:00]");
  EXPECT_EQ(ItemText(ports, 1), "COM1");
  EXPECT_EQ(SendMessageA(ports, CB_GETLBTEXTLEN, 5, 0), CB_ERR);
  EXPECT_EQ(ItemText(GetDlgItem(dialog, 1006), 0), platform::Utf8ToAnsi("  Tavolex2020人机界面 V2.1  "));
  EXPECT_EQ(Text(GetDlgItem(dialog, 1015)), "Ready");
  EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
}

TEST_F(PeerWindowsTest, DrivesCheckBoxesAndComboThroughPostedCommands) {
  const auto tool = StartTool("flash", "panel-c");
  const HWND dialog = DialogOf(tool->ProcessId());
  ASSERT_NE(dialog, nullptr);

  const HWND manual = GetDlgItem(dialog, 1036);
  SendMessageA(manual, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(manual, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1036, BN_CLICKED), reinterpret_cast<LPARAM>(manual)));
  EXPECT_TRUE(tool->WaitForLog("manual 1"));

  const HWND ports = GetDlgItem(dialog, 1002);
  EXPECT_EQ(SendMessageA(ports, CB_SETCURSEL, 1, 0), 1);
  EXPECT_TRUE(PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(ports)));
  EXPECT_TRUE(tool->WaitForLog("select 1"));

  // BM_CLICK on the production cycle: the tool hears its own click and plays its script.
  SendMessageA(GetDlgItem(dialog, 1029), BM_CLICK, 0, 0);
  EXPECT_TRUE(tool->WaitForLog("cycle 1"));
  const HWND status = GetDlgItem(dialog, 1015);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Text(status).rfind("Downloaded successfully", 0) != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Text(status), "Downloaded successfully, please change to a new meter!");
}

TEST_F(PeerWindowsTest, ChangesForeignStyleVisibilityAndPlace) {
  const auto tool = StartTool("flash", "panel-d");
  const HWND dialog = DialogOf(tool->ProcessId());
  ASSERT_NE(dialog, nullptr);

  const LONG style = GetWindowLongA(dialog, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(ShowWindow(dialog, SW_HIDE));  // it was visible
  SetWindowLongA(dialog, GWL_STYLE, GetWindowLongA(dialog, GWL_STYLE) & ~(WS_CAPTION | WS_SYSMENU));
  SetWindowLongA(dialog, GWL_EXSTYLE, (GetWindowLongA(dialog, GWL_EXSTYLE) & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindowLongA(dialog, GWL_STYLE) & (WS_VISIBLE | WS_CAPTION | WS_SYSMENU), 0);
  EXPECT_EQ(GetWindowLongA(dialog, GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW), WS_EX_TOOLWINDOW);
  EXPECT_TRUE(SetWindowPos(dialog, nullptr, -2, -2, 1, 1, SWP_NOZORDER | SWP_NOREDRAW));
  // Other values of the window are not served.
  EXPECT_EQ(GetWindowLongPtrA(dialog, GWLP_USERDATA), 0);
  char text[] = "new";
  EXPECT_EQ(SendMessageA(dialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
  EXPECT_EQ(Text(dialog), kTitle);
}

TEST_F(PeerWindowsTest, ClosedToolLeavesStaleHandles) {
  const auto tool = StartTool("flash", "panel-e");
  const HWND dialog = DialogOf(tool->ProcessId());
  const HWND status = GetDlgItem(dialog, 1015);
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(PostMessageA(dialog, WM_CLOSE, 0, 0));
  EXPECT_TRUE(tool->WaitForLog("ended"));
  EXPECT_EQ(WaitForSingleObject(tool->Process(), 20000), WAIT_OBJECT_0);

  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(Text(status), "");
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(GetWindowThreadProcessId(dialog, nullptr), 0u);
  EXPECT_EQ(FindWindowA(nullptr, kTitle), nullptr);
}

TEST_F(PeerWindowsTest, SilentPeerTimesOut) {
  const auto tool = StartTool("silent", "panel-f");
  // The list is answered without the tool's own thread; its window is not.
  const HWND dialog = DialogOf(tool->ProcessId());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog), "");
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_EQ(SendMessageA(dialog, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
}

TEST_F(PeerWindowsTest, MalformedFrameClosesTheConnection) {
  const auto tool = StartTool("flash", "panel-g");
  const std::string folder = PeerSocketFolder();
  ASSERT_FALSE(folder.empty());
  PeerRequest good;
  good.operation = PeerOperation::kListWindows;
  std::vector<std::uint8_t> trailing = EncodePeerRequest(good);
  trailing.push_back(0);
  std::vector<std::uint8_t> unknown = EncodePeerRequest(good);
  unknown[0] = 0x7F;
  const struct {
    const char* name;
    std::vector<std::uint8_t> frame;  // with its length prefix
  } cases[] = {
      {"over the size cap", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}},
      {"empty", {0, 0, 0, 0}},
      {"trailing byte", [&] { std::vector<std::uint8_t> f; AppendPeerFrameLength(f, trailing.size());
                               f.insert(f.end(), trailing.begin(), trailing.end()); return f; }()},
      {"unknown operation", [&] { std::vector<std::uint8_t> f; AppendPeerFrameLength(f, unknown.size());
                                   f.insert(f.end(), unknown.begin(), unknown.end()); return f; }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int connection = ConnectToPeer(folder, static_cast<pid_t>(tool->ProcessId()));
    ASSERT_GE(connection, 0);
    ASSERT_EQ(send(connection, c.frame.data(), c.frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.frame.size()));
    std::vector<std::uint8_t> reply;
    EXPECT_FALSE(ReadPeerFrame(connection, reply, 5000));
    char byte = 0;
    EXPECT_EQ(recv(connection, &byte, 1, 0), 0);  // closed, not merely slow
    close(connection);
  }
  // A well-formed request on a fresh connection is still answered.
  EXPECT_NE(DialogOf(tool->ProcessId()), nullptr);
}

TEST(PeerCredentialsTest, OnlyTheSameUserAndTheMeantProcessAreAccepted) {
  const struct {
    uid_t peerUser;
    pid_t peerProcess;
    uid_t ownUser;
    pid_t expected;
    bool accepted;
  } cases[] = {
      {1000, 4321, 1000, 0, true},      // listening side: anyone of its own user
      {1000, 4321, 1000, 4321, true},   // connecting side: the process it meant
      {1001, 4321, 1000, 0, false},     // another user
      {0, 4321, 1000, 4321, false},     // not even root
      {1000, 4322, 1000, 4321, false},  // someone else listens at the name
      {1000, 0, 1000, 0, false},        // no process behind the socket
  };
  for (const auto& c : cases)
    EXPECT_EQ(PeerCredentialsAccepted(c.peerUser, c.peerProcess, c.ownUser, c.expected), c.accepted)
        << c.peerUser << " " << c.peerProcess << " " << c.ownUser << " " << c.expected;
}

TEST_F(PeerWindowsTest, FolderOthersCanEnterIsNotUsed) {
  const std::string folder = PeerSocketFolder();
  ASSERT_EQ(folder, m_home.Path() + "/windows/");
  EXPECT_EQ(test::ModeOf(folder) & 0777, 0700u);
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(PeerSocketFolder(), "");
  EXPECT_EQ(FindWindowA(nullptr, "no such window anywhere"), nullptr);
}

TEST(PeerFrameTest, ReplyRoundTripsAndListStopsAtTheCap) {
  PeerReply reply;
  reply.status = PeerStatus::kDone;
  reply.lastError = 1421;
  reply.result = -1;
  reply.threadId = 77;
  reply.text = std::string(kMaxPeerText + 10, 'x');  // cut to the text limit
  for (std::uint32_t i = 0; i < 100; ++i)
    reply.windows.push_back(PeerWindowEntry{i + 1, 10, 11, std::string(kMaxPeerText, 't'), "Class"});
  const std::vector<std::uint8_t> bytes = EncodePeerReply(reply);
  EXPECT_LE(bytes.size(), kMaxPeerFrame);
  PeerReply decoded;
  ASSERT_TRUE(DecodePeerReply(bytes.data(), bytes.size(), decoded));
  EXPECT_EQ(decoded.result, -1);
  EXPECT_EQ(decoded.lastError, 1421u);
  EXPECT_EQ(decoded.text.size(), kMaxPeerText);
  ASSERT_GT(decoded.windows.size(), 0u);
  EXPECT_LT(decoded.windows.size(), 100u);
  EXPECT_EQ(decoded.windows.back().className, "Class");
  EXPECT_FALSE(DecodePeerReply(bytes.data(), bytes.size() - 1, decoded));
}

}  // namespace
