// Windows of another process: the stand-in firmware tool runs as a real second process and
// is found, read and driven through the window functions.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FakeToolProcess.h"
#include "platform/TempFolder.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Message.h"
#include "platform/io/PeerCredentials.h"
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

  // A call to another process fails with ERROR_TIMEOUT when the answer is later than the
  // channel waits, which a loaded machine can make happen to any call. These tests are about
  // what the answer says, not how soon it comes: a call that ran out of time is asked again
  // (calls whose second asking would change the answer are not passed here).
  template <typename Call>
  static auto Answered(Call call) {
    for (int attempt = 1;; ++attempt) {
      SetLastError(ERROR_SUCCESS);
      auto result = call();
      if (GetLastError() != ERROR_TIMEOUT || attempt == kAttempts) return result;
    }
  }

  // The foreign dialog whose process is the given one. The list leaves out a peer that did
  // not answer in time: looked for again until it is there.
  static HWND DialogOf(DWORD processId) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      for (HWND found = FindWindowA(nullptr, kTitle); found; found = FindWindowExA(nullptr, found, nullptr, kTitle)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(found, &owner);
        if (owner == processId) return found;
      }
    }
    return nullptr;
  }

  static std::string Text(HWND hwnd, int size = 260) {
    return Answered([&] {
      std::string buffer(static_cast<std::size_t>(size), '\0');
      const int length = GetWindowTextA(hwnd, buffer.data(), size);
      return buffer.substr(0, static_cast<std::size_t>(length));
    });
  }

  static LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return Answered([&] { return SendMessageA(hwnd, message, wParam, lParam); });
  }

  static std::string ItemText(HWND combo, int index) {
    const auto length = Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return "<error>";
    return Answered([&] {
      std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
      SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
      return buffer.substr(0, static_cast<std::size_t>(length));
    });
  }

  static HWND Item(HWND dialog, int id) {
    return Answered([&] { return GetDlgItem(dialog, id); });
  }

  static LONG Long(HWND hwnd, int index) {
    return Answered([&] { return GetWindowLongA(hwnd, index); });
  }

  // A click or a post that ran out of time may still have been done: asked again only when
  // the tool's log does not show it within the wait.
  static void Done(const test::FakeToolProcess& tool, const std::string& logged, const std::function<BOOL()>& call) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      SetLastError(ERROR_SUCCESS);
      const BOOL result = call();
      if (GetLastError() == ERROR_TIMEOUT ? tool.WaitForLog(logged) : result != FALSE) return;
    }
    ADD_FAILURE() << "never done: " << logged;
  }

  static constexpr int kAttempts = 10;

  test::TempFolder m_home;
  test::ScopedEnvironment m_environment;
  int m_tools = 0;
};

TEST_F(PeerWindowsTest, FindsEachToolByTitleAndNextAfterInAStableOrder) {
  const auto first = StartTool("flash", "panel-a");
  const auto second = StartTool("flash", "panel-b");
  ASSERT_NE(DialogOf(first->ProcessId()), nullptr);
  ASSERT_NE(DialogOf(second->ProcessId()), nullptr);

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
  const HWND ports = Item(dialog, 1002);
  ASSERT_TRUE(IsForeignWindow(ports));
  EXPECT_EQ(Send(ports, CB_GETCOUNT), 2);
  EXPECT_EQ(ItemText(ports, 0), "Orvalen USB #1 [hid-0001:00]");
  EXPECT_EQ(ItemText(ports, 1), "COM1");
  EXPECT_EQ(Send(ports, CB_GETLBTEXTLEN, 5), CB_ERR);
  EXPECT_EQ(ItemText(Item(dialog, 1006), 0), platform::Utf8ToAnsi("  Tavolex2020人机界面 V2.1  "));
  EXPECT_EQ(Text(Item(dialog, 1015)), "Ready");
  EXPECT_EQ(Item(dialog, 4242), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
}

TEST_F(PeerWindowsTest, DrivesCheckBoxesAndComboThroughPostedCommands) {
  const auto tool = StartTool("flash", "panel-c");
  const HWND dialog = DialogOf(tool->ProcessId());
  ASSERT_NE(dialog, nullptr);

  const HWND manual = Item(dialog, 1036);
  Send(manual, BM_SETCHECK, BST_CHECKED);
  EXPECT_EQ(Send(manual, BM_GETCHECK), BST_CHECKED);
  Done(*tool, "manual 1", [&] {
    return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1036, BN_CLICKED), reinterpret_cast<LPARAM>(manual));
  });
  EXPECT_TRUE(tool->WaitForLog("manual 1"));

  const HWND ports = Item(dialog, 1002);
  EXPECT_EQ(Send(ports, CB_SETCURSEL, 1), 1);
  Done(*tool, "select 1", [&] {
    return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(ports));
  });
  EXPECT_TRUE(tool->WaitForLog("select 1"));

  // BM_CLICK on the production cycle: the tool hears its own click and plays its script.
  const HWND cycle = Item(dialog, 1029);
  Done(*tool, "cycle 1", [&] {
    SendMessageA(cycle, BM_CLICK, 0, 0);
    return TRUE;
  });
  EXPECT_TRUE(tool->WaitForLog("cycle 1"));
  const HWND status = Item(dialog, 1015);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Text(status).rfind("Downloaded successfully", 0) != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Text(status), "Downloaded successfully, please change to a new meter!");
}

TEST_F(PeerWindowsTest, ChangesForeignStyleVisibilityAndPlace) {
  const auto tool = StartTool("flash", "panel-d");
  const HWND dialog = DialogOf(tool->ProcessId());
  ASSERT_NE(dialog, nullptr);

  const LONG style = Long(dialog, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_VISIBLE);
  // ShowWindow answers whether the window was visible; asked again after an answer that came
  // too late, it says it was not. Its answer is checked when the first asking was answered.
  SetLastError(ERROR_SUCCESS);
  const BOOL wasVisible = ShowWindow(dialog, SW_HIDE);
  if (GetLastError() != ERROR_TIMEOUT)
    EXPECT_TRUE(wasVisible);
  else
    Answered([&] { return ShowWindow(dialog, SW_HIDE); });
  Answered([&] { return SetWindowLongA(dialog, GWL_STYLE, Long(dialog, GWL_STYLE) & ~(WS_CAPTION | WS_SYSMENU)); });
  Answered([&] {
    return SetWindowLongA(dialog, GWL_EXSTYLE, (Long(dialog, GWL_EXSTYLE) & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
  });
  EXPECT_EQ(Long(dialog, GWL_STYLE) & (WS_VISIBLE | WS_CAPTION | WS_SYSMENU), 0);
  EXPECT_EQ(Long(dialog, GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW), WS_EX_TOOLWINDOW);
  EXPECT_TRUE(Answered([&] { return SetWindowPos(dialog, nullptr, -2, -2, 1, 1, SWP_NOZORDER | SWP_NOREDRAW); }));
  // Other values of the window are not served.
  EXPECT_EQ(Answered([&] { return GetWindowLongPtrA(dialog, GWLP_USERDATA); }), 0);
  char text[] = "new";
  EXPECT_EQ(Send(dialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
  EXPECT_EQ(Text(dialog), kTitle);
}

TEST_F(PeerWindowsTest, ClosedToolLeavesStaleHandles) {
  const auto tool = StartTool("flash", "panel-e");
  const HWND dialog = DialogOf(tool->ProcessId());
  const HWND status = Item(dialog, 1015);
  ASSERT_NE(status, nullptr);
  Done(*tool, "close", [&] { return PostMessageA(dialog, WM_CLOSE, 0, 0); });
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
  char title[64] = "unchanged";
  EXPECT_EQ(GetWindowTextA(dialog, title, sizeof title), 0);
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
    EXPECT_EQ(platform::io::PeerCredentialsAccepted(c.peerUser, c.peerProcess, c.ownUser, c.expected), c.accepted)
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

// A command text crosses whole or not at all: one byte beyond the limit does not decode, and
// the caller refuses to send it rather than have a shorter path opened.
TEST(PeerCommandTextTest, CommandBeyondTheTextLimitIsRefused) {
  PeerRequest request;
  request.operation = PeerOperation::kExecute;
  request.message = WM_DDE_EXECUTE;
  request.text.assign(kMaxPeerText, 'p');
  std::vector<std::uint8_t> atLimit = EncodePeerRequest(request);
  PeerRequest decoded;
  ASSERT_TRUE(DecodePeerRequest(atLimit.data(), atLimit.size(), decoded));
  EXPECT_EQ(decoded.operation, PeerOperation::kExecute);
  EXPECT_EQ(decoded.text, request.text);

  std::vector<std::uint8_t> beyond = atLimit;
  const std::size_t lengthAt = beyond.size() - kMaxPeerText - 4;
  const std::uint32_t longer = kMaxPeerText + 1;
  for (int i = 0; i < 4; ++i) beyond[lengthAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(longer >> (8 * i));
  beyond.push_back('p');
  EXPECT_FALSE(DecodePeerRequest(beyond.data(), beyond.size(), decoded));

  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(ExecuteInForeignWindow(nullptr, "[open(\"" + std::string(kMaxPeerText, 'p') + "\")]"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
