/*
 * Keeps a layered window's opacity, color key and flags in its window record and reads them back;
 * both functions hold the window table's lock from the lookup on, so the three values go in and
 * out as one set.
 */
#include "platform/ui/LayeredWindow.h"

#include "platform/ui/WindowErrors.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/LastError.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF colorKey, BYTE alpha, DWORD flags) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return FALSE;
  // A refused call returns before the first assignment and so leaves the earlier values in place.
  if (!(window->exStyle & WS_EX_LAYERED) || (flags & ~(LWA_ALPHA | LWA_COLORKEY))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  window->layeredFlags = flags;
  window->layeredAlpha = alpha;
  window->layeredColorKey = colorKey;
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* colorKey, BYTE* alpha, DWORD* flags) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window) return FALSE;
  if (!(window->exStyle & WS_EX_LAYERED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A null pointer skips that value.
  if (colorKey) *colorKey = window->layeredColorKey;
  if (alpha) *alpha = window->layeredAlpha;
  if (flags) *flags = window->layeredFlags;
  return TRUE;
}
