/*
 * Keeps one caret record per thread: its owner window, place, size and hide count. CreateCaret
 * fills the record, the calls that move, hide or show it work only while the owner still exists,
 * and CaretOfWindow hands the place and height to other code. Nothing is drawn here.
 */
#include "platform/ui/Caret.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowErrors.h"
#include "platform/win/LastError.h"
#include "platform/win/Thread.h"

namespace {

struct CaretState {
  HWND owner = nullptr;
  POINT place{};
  int width = 0;
  int height = 0;
  int hidden = 0;
};

thread_local CaretState g_caret;

// Null stands for whichever window owns the caret. Once the owner is destroyed the calls that ask
// here fail, though the record stays until DestroyCaret or the next CreateCaret.
bool Owns(HWND hwnd) { return g_caret.owner && (!hwnd || hwnd == g_caret.owner) && IsWindow(g_caret.owner); }

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The hide count starts at 1, so a single ShowCaret makes it visible. Sizes of zero or less
  // become 1.
  g_caret = CaretState{hwnd, POINT{}, width > 0 ? width : 1, height > 0 ? height : 1, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!g_caret.owner) return FALSE;
  g_caret = CaretState{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!Owns(nullptr)) return FALSE;
  g_caret.place = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point || !Owns(nullptr)) return FALSE;
  *point = g_caret.place;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!Owns(hwnd)) return FALSE;
  ++g_caret.hidden;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!Owns(hwnd) || g_caret.hidden == 0) return FALSE;
  --g_caret.hidden;
  return TRUE;
}

namespace platform::ui {

bool CaretOfWindow(HWND hwnd, POINT& place, int& height) {
  // Owns accepts null as a wildcard, so null is refused first. A hidden caret is still reported.
  if (!hwnd || !Owns(hwnd)) return false;
  place = g_caret.place;
  height = g_caret.height;
  return true;
}

}  // namespace platform::ui
