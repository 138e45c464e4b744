// Helpers of the window-layer tests: a window class that records the messages it gets,
// and a clean input state for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"

namespace window_test {

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A static inside an inline function is one object for the whole program, so the window procedure
// and each test source that includes this header share one log.
inline std::vector<Recorded>& Log() {
  static std::vector<Recorded> log;
  return log;
}

// The message is recorded before the default handling, so messages that DefWindowProcA sends to
// the window in turn stand after the one that caused them.
inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, message, wParam, lParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// "Recorder" (no double clicks) and "RecorderDbl" (CS_DBLCLKS) log every message.
inline void RegisterRecorder() {
  for (const auto& [name, style] : {std::pair<const char*, UINT>{"Recorder", 0}, {"RecorderDbl", CS_DBLCLKS}}) {
    WNDCLASSA windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.cbWndExtra = 16;
    windowClass.lpszClassName = name;
    // This runs again in each SetUp; the result is not checked, so a name already registered does
    // not fail the test.
    RegisterClassA(&windowClass);
  }
}

// The messages of `hwnd` in the log (all windows for null), leaving out those in `ignore`.
inline std::vector<UINT> MessagesOf(HWND hwnd, std::vector<UINT> ignore = {WM_GETTEXT, WM_GETTEXTLENGTH, WM_NCHITTEST,
                                                                           WM_SETCURSOR, WM_GETDLGCODE}) {
  std::vector<UINT> messages;
  for (const Recorded& entry : Log()) {
    if (hwnd && entry.hwnd != hwnd) continue;
    if (std::find(ignore.begin(), ignore.end(), entry.message) != ignore.end()) continue;
    messages.push_back(entry.message);
  }
  return messages;
}

inline void Pump() { platform::ui::PumpMessages(); }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecorder();
    // The log outlives the fixture, so entries of the test before must go.
    Log().clear();
    platform::ui::ResetInputState();
  }
  void TearDown() override {
    // IsWindow skips the windows a test has destroyed itself. Children are not in the list, since
    // destroying a parent destroys them too.
    for (HWND hwnd : m_windows)
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
    MSG drain{};
    // What the pump left in the queue is removed without being dispatched, so that it cannot reach
    // the next test.
    while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
    }
    SetFocus(nullptr);
    SetActiveWindow(nullptr);
    platform::ui::ResetInputState();
  }

  HWND Top(const char* cls = "Recorder", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT rect = {100, 100, 500, 400}) {
    // The rectangle holds edges, not a size: the default 100, 100, 500, 400 makes a window 400
    // wide and 300 high.
    HWND hwnd = CreateWindowExA(0, cls, "top", style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(hwnd);
    return hwnd;
  }
  HWND Child(HWND parent, int id, RECT rect, const char* cls = "Recorder", DWORD style = WS_CHILD | WS_VISIBLE) {
    // For a child window the menu argument carries its id.
    return CreateWindowExA(0, cls, "child", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  }

  std::vector<HWND> m_windows;
};

}  // namespace window_test
