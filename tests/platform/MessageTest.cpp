// Thread queues: cross-thread sends, thread messages, filters, WM_QUIT, timers on the
// manual clock and key translation.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "WindowTestSupport.h"
#include "platform/win/Clock.h"
#include "platform/win/LastError.h"
#include "platform/win/Thread.h"

using window_test::Log;
using window_test::WindowTest;

namespace {

// The number to answer travels in wParam; the answer is twice that number plus whatever the nested
// kAskBack returned.
constexpr UINT kAsk = WM_USER + 1;
constexpr UINT kAskBack = WM_USER + 2;

// Plain globals shared by both threads. The worker writes g_workerWindow before it sets the atomic
// m_ready, and the test reads it only after seeing that flag. g_mainWindow has to be set before
// kAsk is sent.
HWND g_mainWindow = nullptr;
HWND g_workerWindow = nullptr;

// With g_mainWindow null, kAsk of 21 answers 42. With it set, kAsk of 5 answers 10 plus the 1001
// that kAskBack returns, 1011 in all.
LRESULT AnsweringProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAsk) {
    // Sends back to the other thread while that thread waits for this answer.
    const LRESULT back = g_mainWindow ? SendMessageA(g_mainWindow, kAskBack, wParam, 0) : 0;
    return static_cast<LRESULT>(wParam) * 2 + back;
  }
  // 1001 when the procedure runs on the thread that owns the window, 1000 on any other, so the sum
  // shows where the nested send was handled.
  if (message == kAskBack) return 1000 + static_cast<LRESULT>(GetCurrentThreadId() == GetWindowThreadProcessId(hwnd, nullptr));
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Call this before making a CWorker, whose thread creates a window of this class straight away.
void RegisterAnswering() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = AnsweringProc;
  windowClass.lpszClassName = "Answering";
  RegisterClassA(&windowClass);
}

// A worker thread with its own window and message loop, ended by WM_QUIT.
class CWorker {
 public:
  // Returns only once the worker's window and id exist, so a test can send to g_workerWindow at
  // once. The thread starts in the body, after m_ready and m_id are initialised, although m_thread
  // is declared before them.
  CWorker() {
    m_thread = std::thread([this] {
      g_workerWindow = CreateWindowExA(0, "Answering", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
      m_id = GetCurrentThreadId();
      m_ready = true;
      MSG message{};
      while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
      // A window can be destroyed only by the thread that created it, so this happens here and not
      // in the destructor.
      DestroyWindow(g_workerWindow);
      g_workerWindow = nullptr;
    });
    while (!m_ready) std::this_thread::yield();
  }
  // WM_QUIT makes the worker's GetMessageA return 0, which ends its loop. The join is required:
  // destroying a joinable std::thread terminates the process.
  ~CWorker() {
    PostThreadMessageA(m_id, WM_QUIT, 0, 0);
    m_thread.join();
  }
  DWORD Id() const { return m_id; }

 private:
  std::thread m_thread;
  std::atomic<bool> m_ready{false};
  std::atomic<DWORD> m_id{0};
};

}  // namespace

TEST_F(WindowTest, SendToAnotherThreadWaitsForItsAnswer) {
  RegisterAnswering();
  CWorker worker;
  // No main window means no send back, so the answer is just 21 * 2.
  g_mainWindow = nullptr;
  EXPECT_EQ(SendMessageA(g_workerWindow, kAsk, 21, 0), 42);
  EXPECT_EQ(GetWindowThreadProcessId(g_workerWindow, nullptr), worker.Id());
  char text[16] = {};
  SetWindowTextA(g_workerWindow, "worker");  // pointers travel within the process
  EXPECT_EQ(GetWindowTextA(g_workerWindow, text, sizeof text), 6);
}

TEST_F(WindowTest, TwoThreadsSendingToEachOtherDoNotLockUp) {
  RegisterAnswering();
  // Owned by the test's thread, which is blocked in SendMessageA when kAskBack arrives and must
  // answer it from inside that wait.
  g_mainWindow = CreateWindowExA(0, "Answering", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  m_windows.push_back(g_mainWindow);
  CWorker worker;
  // The worker's answer needs a send back to this thread, which answers it while waiting.
  EXPECT_EQ(SendMessageA(g_workerWindow, kAsk, 5, 0), 10 + 1001);
  g_mainWindow = nullptr;
}

// The two flags fix the order: the first post happens while the thread has no queue and fails, the
// later ones only after PeekMessageA has made one.
TEST_F(WindowTest, ThreadMessagesNeedTheThreadsQueue) {
  std::atomic<DWORD> id{0};
  std::atomic<bool> queueMade{false};
  std::atomic<bool> mayPeek{false};
  MSG received{};
  std::thread thread([&] {
    id = GetCurrentThreadId();
    while (!mayPeek) std::this_thread::yield();
    MSG peek{};
    PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    queueMade = true;
    // 0x6000 is posted first but lies outside 0x4900 to 0x5900, so this keeps waiting until 0x5000
    // comes. The test reads received only after the join.
    GetMessageA(&received, nullptr, 0x4900, 0x5900);
  });
  while (!id) std::this_thread::yield();
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(id, 0x5000, 1, 2));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  mayPeek = true;
  while (!queueMade) std::this_thread::yield();
  EXPECT_TRUE(PostThreadMessageA(id, 0x6000, 0, 0));  // outside the worker's range
  EXPECT_TRUE(PostThreadMessageA(id, 0x5000, 1, 2));
  thread.join();
  EXPECT_EQ(received.message, 0x5000u);
  EXPECT_EQ(received.hwnd, nullptr);
  EXPECT_EQ(received.lParam, 2);
}

TEST_F(WindowTest, FiltersPickByRangeAndWindow) {
  HWND a = Top();
  HWND b = Top();
  HWND childOfA = Child(a, 1, {0, 0, 5, 5});
  window_test::Pump();
  PostMessageA(b, 0x500, 0, 0);
  PostMessageA(childOfA, 0x800, 0, 0);
  PostMessageA(a, 0x900, 0, 0);
  PostThreadMessageA(GetCurrentThreadId(), 0x850, 0, 0);
  MSG message{};
  // Both 0x800 and 0x850 lie in the range; the one posted to the window comes back.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0x700, 0x880, PM_NOREMOVE));
  EXPECT_EQ(message.message, 0x800u);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0x700, 0x880, PM_REMOVE));
  EXPECT_EQ(message.message, 0x800u);  // still there after PM_NOREMOVE
  ASSERT_TRUE(PeekMessageA(&message, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, 0x900u);  // b's message does not match a's filter
  ASSERT_TRUE(PeekMessageA(&message, reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, 0x850u);  // thread messages only
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, 0x500u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  // A handle that is no window gives -1, not 0, which is why message loops test for > 0.
  EXPECT_EQ(GetMessageA(&message, reinterpret_cast<HWND>(0x4242), 0, 0), -1);
}

// WM_QUIT is held back until the posted messages are gone, so even WM_USER + 6, posted after
// PostQuitMessage, is seen before the loop ends.
TEST_F(WindowTest, QuitEndsTheLoopAfterWhatWasPostedBefore) {
  HWND top = Top();
  window_test::Pump();
  PostMessageA(top, WM_USER + 5, 0, 0);
  PostQuitMessage(3);
  PostMessageA(top, WM_USER + 6, 0, 0);
  std::vector<UINT> seen;
  MSG message{};
  BOOL result = 0;
  while ((result = GetMessageA(&message, nullptr, 0, 0)) > 0) seen.push_back(message.message);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 5, WM_USER + 6}));
}

TEST_F(WindowTest, TimersFollowTheManualClock) {
  platform::SetManualClock(1000, 0);
  HWND top = Top();
  window_test::Pump();
  Log().clear();
  ASSERT_EQ(SetTimer(top, 10005, 100, nullptr), 10005u);
  // Static because a lambda without captures is needed to convert to a timer procedure; set to 0
  // separately so that a repeated run starts afresh.
  static int procCalls = 0;
  procCalls = 0;
  // Without a window the id passed in is ignored, and the returned one is what KillTimer needs
  // later.
  const UINT_PTR threadTimer = SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR, DWORD) { ++procCalls; });
  EXPECT_NE(threadTimer, 0u);

  // Counts the window timer's messages since the previous call, as the log is emptied each time.
  // Pumping also dispatches the thread timer, which runs its procedure.
  auto timerMessages = [&] {
    window_test::Pump();
    int count = 0;
    for (const auto& entry : Log()) count += entry.message == WM_TIMER && entry.wParam == 10005;
    Log().clear();
    return count;
  };
  platform::AdvanceManualClock(99);
  EXPECT_EQ(timerMessages(), 0);
  platform::AdvanceManualClock(1);
  EXPECT_EQ(timerMessages(), 1);
  platform::AdvanceManualClock(1000);  // however long the wait, one WM_TIMER
  EXPECT_EQ(timerMessages(), 1);
  // 1100 ms have passed since the 250 ms timer was set, yet it too fires once for the whole step;
  // the 500 ms step below brings the second call.
  EXPECT_EQ(procCalls, 1);
  EXPECT_TRUE(KillTimer(top, 10005));
  EXPECT_FALSE(KillTimer(top, 10005));
  platform::AdvanceManualClock(500);
  EXPECT_EQ(timerMessages(), 0);
  EXPECT_EQ(procCalls, 2);
  KillTimer(nullptr, threadTimer);
  platform::UseSystemClock();
}

TEST_F(WindowTest, AWaitingGetMessageWakesWhenTheClockSteps) {
  platform::SetManualClock(1000, 0);
  std::atomic<bool> waiting{false};
  std::atomic<UINT> got{0};
  std::thread thread([&] {
    SetTimer(nullptr, 0, 50, nullptr);
    // Set after SetTimer, so the clock cannot step before the timer exists. Otherwise the 50 ms
    // would count from the later time and the join would never return.
    waiting = true;
    MSG message{};
    GetMessageA(&message, nullptr, 0, 0);
    got = message.message;
  });
  while (!waiting) std::this_thread::yield();
  platform::AdvanceManualClock(50);
  thread.join();
  EXPECT_EQ(got.load(), WM_TIMER);
  platform::UseSystemClock();
}

// Key messages go to the window with the focus, hence SetFocus first. Ctrl+C types 3, the control
// code of the third letter, and keys without a character type nothing.
TEST_F(WindowTest, TranslateMessageTypesTheCharacterOfAKey) {
  HWND top = Top();
  window_test::Pump();
  SetFocus(top);
  struct Case {
    std::vector<UINT> held;
    UINT key;
    UINT expected;  // 0: no WM_CHAR
  } const cases[] = {
      {{}, 'A', 'a'}, {{VK_SHIFT}, 'A', 'A'}, {{}, '7', '7'}, {{VK_LSHIFT}, '7', '&'}, {{VK_LCONTROL}, 'C', 3},
      {{}, VK_RETURN, '\r'}, {{}, VK_ESCAPE, 27}, {{}, VK_LEFT, 0}, {{}, VK_F1, 0}, {{VK_SHIFT}, VK_OEM_2, '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    for (UINT key : c.held) platform::ui::InjectKey(key, true);
    platform::ui::InjectKeyPress(c.key);
    // The held keys are up again before anything is pumped, so the character has to follow the key
    // state at the time of the press, not the current one.
    for (UINT key : c.held) platform::ui::InjectKey(key, false);
    Log().clear();
    window_test::Pump();
    UINT typed = 0;
    for (const auto& entry : Log())
      if (entry.message == WM_CHAR) typed = static_cast<UINT>(entry.wParam);
    EXPECT_EQ(typed, c.expected);
  }
}
