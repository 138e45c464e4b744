/*
 * Reads and replaces a window's whole size state: its normal rectangle, whether it is minimised or
 * maximised, and what a later restore returns to. Both directions work on the window's record in
 * the window table, under its lock. Setting clears the old state, moves the window, shows it and
 * only then marks a return to maximised, and each step relies on the one before.
 */
#include "platform/ui/WindowPlacement.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/LastError.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

bool IsMinimiseCommand(UINT command) {
  return command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
}

// A placement replaces the size state outright: no restore is played out first.
void ClearSizeState(HWND hwnd) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return;
  window->minimised = window->maximised = window->restoreToMaximised = false;
  window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
}

void MarkRestoreToMaximised(HWND hwnd, const RECT& normal) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return;
  window->restoreToMaximised = true;
  window->normalRect = normal;
}

}  // namespace

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  if (!placement) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return FALSE;
  *placement = WINDOWPLACEMENT{};
  placement->length = sizeof(WINDOWPLACEMENT);
  // A window minimised from its normal state keeps its windowRect, so the saved rectangle is
  // needed only when the current one is the maximised one.
  const bool keptNormal = window->maximised || (window->minimised && window->restoreToMaximised);
  placement->rcNormalPosition = keptNormal ? window->normalRect : window->windowRect;
  if (window->minimised) {
    placement->showCmd = SW_SHOWMINIMIZED;
    if (window->restoreToMaximised) placement->flags |= WPF_RESTORETOMAXIMIZED;
  } else {
    placement->showCmd = window->maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  }
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  if (!placement) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(hwnd)) return FALSE;
  // With the state cleared first, a maximising ShowWindow saves the rectangle set below as the
  // normal one.
  ClearSizeState(hwnd);
  const RECT& normal = placement->rcNormalPosition;
  SetWindowPos(hwnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  // This has to follow ShowWindow: minimising a window that is not maximised resets
  // restoreToMaximised.
  if (IsMinimiseCommand(placement->showCmd) && (placement->flags & WPF_RESTORETOMAXIMIZED))
    MarkRestoreToMaximised(hwnd, normal);
  return TRUE;
}
