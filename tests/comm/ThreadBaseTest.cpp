#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "comm/ThreadBase.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/SystemTime.h"
#include "platform/win/Thread.h"

namespace {

// Reports when wParam is 1; the result is lParam. A wParam of 2 makes the handler take a while.
class CRecordingWorker : public CThreadBase {
 public:
  CRecordingWorker(DWORD owner, CWnd* window, std::atomic<int>* finished = nullptr)
      : CThreadBase(owner, window), m_finished(finished) {}
  ~CRecordingWorker() override { StopWorker(); }

  int Process(UINT message, WPARAM wParam, LPARAM lParam, int& report) override {
    if (wParam == 2) Sleep(100);
    {
      std::lock_guard lock(m_mutex);
      m_seen.push_back(message);
    }
    report = wParam != 0 ? 1 : 0;
    if (m_finished != nullptr) ++*m_finished;
    return static_cast<int>(lParam);
  }
  std::vector<UINT> Seen() {
    std::lock_guard lock(m_mutex);
    return m_seen;
  }

 private:
  std::atomic<int>* m_finished;
  std::mutex m_mutex;
  std::vector<UINT> m_seen;
};

// The results that reached this thread (as thread messages or for its windows), in order.
std::vector<MSG> CollectResults(std::size_t count) {
  std::vector<MSG> results;
  for (int waited = 0; results.size() < count && waited < 3000; ++waited) {
    MSG message{};
    if (PeekMessage(&message, nullptr, UWM_THREAD_RESULT, UWM_THREAD_RESULT, PM_REMOVE))
      results.push_back(message);
    else
      Sleep(1);
  }
  return results;
}

class ThreadBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MSG message;
    PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);  // this thread gets its queue now
    m_window.Attach(CreateWindowExA(0, "STATIC", "notify", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
  }
  void TearDown() override { DestroyWindow(m_window.Detach()); }

  CWnd m_window;
};

TEST_F(ThreadBaseTest, CommandRightAfterConstructionIsProcessedAndReported) {
  CRecordingWorker worker(GetCurrentThreadId(), nullptr);
  ASSERT_TRUE(worker.PostCommand(0x760, 1, 42));
  const std::vector<MSG> results = CollectResults(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].hwnd, nullptr);
  EXPECT_EQ(results[0].wParam, 0x760u);
  EXPECT_EQ(results[0].lParam, 42);
}

TEST_F(ThreadBaseTest, OnlyCommandsInTheRangeThatAskForItAreReported) {
  CRecordingWorker worker(GetCurrentThreadId(), nullptr);
  ASSERT_TRUE(worker.PostCommand(0x761, 0, 5));  // no report
  ASSERT_TRUE(worker.PostCommand(0x732, 1, 6));  // below the range
  ASSERT_TRUE(worker.PostCommand(0xA01, 1, 7));  // above the range
  ASSERT_TRUE(worker.PostCommand(0xA00, 1, 8));
  const std::vector<MSG> results = CollectResults(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].wParam, 0xA00u);
  EXPECT_EQ(worker.Seen(), (std::vector<UINT>{0x761, 0xA00}));
}

TEST_F(ThreadBaseTest, ResultsGoToTheThreadFirstThenTheWindow) {
  const struct {
    bool owner, window;
    std::vector<bool> toWindow;  // per result in order: for the window (else the thread)
  } cases[] = {{true, false, {false}}, {false, true, {true}}, {true, true, {false, true}}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(::testing::Message() << "owner " << entry.owner << " window " << entry.window);
    CRecordingWorker worker(entry.owner ? GetCurrentThreadId() : 0, entry.window ? &m_window : nullptr);
    ASSERT_TRUE(worker.PostCommand(0x800, 1, 3));
    ASSERT_TRUE(worker.PostCommand(0x801, 0, 0));  // reports nothing
    ASSERT_TRUE(worker.PostCommand(0x802, 1, 4));  // marks the end
    const std::size_t perCommand = entry.toWindow.size();
    const std::vector<MSG> results = CollectResults(2 * perCommand);
    ASSERT_EQ(results.size(), 2 * perCommand);
    for (std::size_t i = 0; i < results.size(); ++i) {
      EXPECT_EQ(results[i].wParam, i < perCommand ? 0x800u : 0x802u);
      EXPECT_EQ(results[i].hwnd, entry.toWindow[i % perCommand] ? m_window.GetSafeHwnd() : nullptr);
    }
  }
}

TEST_F(ThreadBaseTest, DestructionLetsTheQueuedCommandsFinishFirst) {
  std::atomic<int> finished{0};
  {
    CRecordingWorker worker(0, nullptr, &finished);
    ASSERT_TRUE(worker.PostCommand(0x770, 2, 0));
    ASSERT_TRUE(worker.PostCommand(0x771, 2, 0));
  }
  // The quit waits behind both slow commands; neither ran on a freed object.
  EXPECT_EQ(finished.load(), 2);
}

// The worker keeps the window's handle, never the window object: the object may be gone by
// the time a report is made (the dialog closing meanwhile), and the post to a window that is
// gone fails harmlessly while the owner thread still hears of the result.
TEST_F(ThreadBaseTest, ReportsToAWindowThatWentFailHarmlessly) {
  auto window = std::make_unique<CWnd>();
  window->Attach(CreateWindowExA(0, "STATIC", "going", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
  {
    CRecordingWorker worker(GetCurrentThreadId(), window.get());
    DestroyWindow(window->Detach());
    window.reset();
    ASSERT_TRUE(worker.PostCommand(0x790, 1, 9));
    const std::vector<MSG> results = CollectResults(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].hwnd, nullptr);
    EXPECT_EQ(results[0].lParam, 9);
  }  // the worker has ended: its post to the window was made, or given up, by now
  MSG stray{};
  EXPECT_FALSE(PeekMessage(&stray, nullptr, UWM_THREAD_RESULT, UWM_THREAD_RESULT, PM_REMOVE));
}

// A window set after construction is where reports go; taken away, none is kept.
TEST_F(ThreadBaseTest, TheNotifyWindowCanChangeBetweenCommands) {
  CRecordingWorker worker(0, nullptr);
  EXPECT_EQ(worker.GetReportWindow(), nullptr);
  worker.SetNotifyWindow(&m_window);
  EXPECT_EQ(worker.GetReportWindow(), m_window.GetSafeHwnd());
  ASSERT_TRUE(worker.PostCommand(0x791, 1, 1));
  std::vector<MSG> results = CollectResults(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].hwnd, m_window.GetSafeHwnd());
  worker.SetNotifyWindow(nullptr);
  EXPECT_EQ(worker.GetReportWindow(), nullptr);
}

}  // namespace
