#include "platform/win/Ime.h"

#include <mutex>
#include <unordered_set>

namespace {

// A window's context is the window itself: there is one input state per window.
std::mutex g_mutex;
std::unordered_set<HWND>& OpenWindows() {
  static auto* windows = new std::unordered_set<HWND>;
  return *windows;
}

HWND WindowOf(HIMC context) { return reinterpret_cast<HWND>(context); }

}  // namespace

HIMC ImmGetContext(HWND window) { return reinterpret_cast<HIMC>(window); }

BOOL ImmReleaseContext(HWND window, HIMC context) { return window && WindowOf(context) == window ? TRUE : FALSE; }

BOOL ImmGetOpenStatus(HIMC context) { return platform::IsImeOpen(WindowOf(context)) ? TRUE : FALSE; }

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
  if (!context) return FALSE;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (open) OpenWindows().insert(WindowOf(context)); else OpenWindows().erase(WindowOf(context));
  return TRUE;
}

namespace platform {
bool IsImeOpen(HWND window) {
  if (!window) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  return OpenWindows().count(window) != 0;
}
}  // namespace platform
