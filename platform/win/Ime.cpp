/*
 * Keeps an open flag per input context and remembers which windows were given a different context.
 * A window's handle, cast, doubles as its default context, so no context is ever allocated. One
 * mutex guards both tables.
 */
#include "platform/win/Ime.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

// A window's context is the window itself: there is one input state per window.
std::mutex g_mutex;
std::unordered_set<HWND>& OpenWindows() {
  static auto* windows = new std::unordered_set<HWND>;
  return *windows;
}

HWND WindowOf(HIMC context) { return reinterpret_cast<HWND>(context); }

// Windows whose context was replaced, with the context they have now.
std::unordered_map<HWND, HIMC>& Associations() {
  static auto* associations = new std::unordered_map<HWND, HIMC>;
  return *associations;
}

}  // namespace

HIMC ImmGetContext(HWND window) {
  if (!window) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = Associations().find(window);
  // A window associated with a null context gets null here, unlike one with no entry, which gets
  // its own.
  return it == Associations().end() ? reinterpret_cast<HIMC>(window) : it->second;
}

HIMC ImmAssociateContext(HWND window, HIMC context) {
  if (!window) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = Associations().find(window);
  const HIMC previous = it == Associations().end() ? reinterpret_cast<HIMC>(window) : it->second;
  // Going back to the window's own context drops the entry, since a missing entry already means
  // that.
  if (context == reinterpret_cast<HIMC>(window))
    Associations().erase(window);
  else
    Associations()[window] = context;
  return previous;
}

BOOL ImmReleaseContext(HWND window, HIMC context) { return window && WindowOf(context) == window ? TRUE : FALSE; }

// g_mutex must not be held here: IsImeOpen locks it, and one thread cannot lock a std::mutex
// twice.
BOOL ImmGetOpenStatus(HIMC context) { return platform::IsImeOpen(WindowOf(context)) ? TRUE : FALSE; }

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
  if (!context) return FALSE;
  std::lock_guard<std::mutex> lock(g_mutex);
  // The flag is filed under the context, so windows associated with the same context share it.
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
