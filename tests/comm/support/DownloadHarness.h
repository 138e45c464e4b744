// What the download tests share: a manual clock (optionally ticking on its own, for the
// pauses a command sleeps), a window that records the progress reports sent to it, and a
// channel manager whose driver of one type is the test's own.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "comm/DeviceCommLogic.h"
#include "comm/SystemCommDevMG.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Clock.h"

namespace comm_test {

class CManualTime {
 public:
  // With `ticking`, a thread moves the clock on by 1 ms every few microseconds, so that
  // sleeps end soon while a test's time-outs still pass on the manual clock.
  explicit CManualTime(bool ticking = false) {
    platform::SetManualClock(1000, 1700000000);
    if (!ticking) return;
    m_ticker = std::thread([this] {
      while (!m_stop) {
        platform::AdvanceManualClock(1);
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
    });
  }
  ~CManualTime() {
    m_stop = true;
    if (m_ticker.joinable()) m_ticker.join();
    platform::UseSystemClock();
  }
  CManualTime(const CManualTime&) = delete;
  CManualTime& operator=(const CManualTime&) = delete;

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_ticker;
};

// Records the current step of every progress report; a report may run a hook.
class CProgressWindow {
 public:
  CProgressWindow() {
    static const bool registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = &CProgressWindow::Procedure;
      windowClass.lpszClassName = "DownloadProgressRecorder";
      return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    m_window.Attach(CreateWindowExA(0, "DownloadProgressRecorder", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr));
    Current() = this;
  }
  ~CProgressWindow() {
    Current() = nullptr;
    DestroyWindow(m_window.Detach());
  }
  CProgressWindow(const CProgressWindow&) = delete;
  CProgressWindow& operator=(const CProgressWindow&) = delete;

  CWnd* Window() { return &m_window; }
  std::vector<int> steps;
  std::vector<int> totals;
  void (*onReport)(int step, void* context) = nullptr;
  void* context = nullptr;

 private:
  static CProgressWindow*& Current() {
    static CProgressWindow* current = nullptr;
    return current;
  }
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CProgressWindow* self = Current();
    if (message != UWM_DOWNLOAD_PROGRESS || self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    const int step = static_cast<int>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF);
    self->steps.push_back(step);
    self->totals.push_back(static_cast<int>(lParam & 0xFFFF));
    if (self->onReport != nullptr) self->onReport(step, self->context);
    return 0;
  }

  CWnd m_window;
};

// A channel manager of the test's own whose current driver is the one given.
inline std::unique_ptr<CSystemCommDevMG> ChannelWith(int type, std::unique_ptr<DriveInterface> driver) {
  auto channels = std::make_unique<CSystemCommDevMG>();
  channels->InstallDriver(type, std::move(driver));
  channels->UseType(type);
  return channels;
}

}  // namespace comm_test
