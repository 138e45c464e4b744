// Where windows are: window and client rectangles, the default frame, and mapping points
// between client areas and the screen.
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Display.h"
#include "platform/win/LastError.h"

namespace platform::ui {

namespace {

constexpr int kThickFrame = 4;  // the sizing frame at 96 DPI
constexpr int kClientEdge = 2;
constexpr int kStaticEdge = 1;

// One style sets the base width, tested from the widest down: the sizing border wins over a dialog
// frame, which wins over a plain border. The edge styles then add to it, so WS_THICKFRAME with
// WS_EX_CLIENTEDGE gives 4 + 2 = 6.
int FrameWidth(DWORD style, DWORD exStyle) {
  int width = 0;
  if (style & WS_THICKFRAME)
    width = kThickFrame;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    width = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    width = GetSystemMetrics(SM_CXBORDER);
  if (exStyle & WS_EX_CLIENTEDGE) width += kClientEdge;
  if (exStyle & WS_EX_STATICEDGE) width += kStaticEdge;
  return width;
}

}  // namespace

int SizingFrameWidth() { return kThickFrame; }

// The answer is in the same coordinates as `window`; callers that store it as a clientRect pass a
// rectangle starting at 0, 0.
RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& window) {
  RECT client = window;
  const int frame = FrameWidth(style, exStyle);
  client.left += frame;
  client.top += frame;
  client.right -= frame;
  client.bottom -= frame;
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
  // non-zero test would give every bordered window a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) client.top += GetSystemMetrics(SM_CYCAPTION);
  if (style & WS_VSCROLL) client.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client area, never one with a negative width or
  // height.
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

// clientRect is kept relative to the window's own top left, so the window's screen position is
// added. The caller holds the table's lock.
POINT ClientOriginOnScreenLocked(const CWindowRecord& window) {
  const RECT outer = WindowRectOnScreenLocked(window);
  return {outer.left + window.clientRect.left, outer.top + window.clientRect.top};
}

// A child's windowRect is in its parent's client coordinates. This and ClientOriginOnScreenLocked
// call each other up the parent chain until a window without a parent ends it. A child at 10, 10
// in a parent whose client area starts at 104, 130 on the screen stands at 114, 140.
RECT WindowRectOnScreenLocked(const CWindowRecord& window) {
  RECT rect = window.windowRect;
  if (!window.parent) return rect;
  const WindowPtr parent = CWindowTable::Instance().Find(window.parent);
  if (!parent) return rect;
  const POINT origin = ClientOriginOnScreenLocked(*parent);
  rect.left += origin.x;
  rect.right += origin.x;
  rect.top += origin.y;
  rect.bottom += origin.y;
  return rect;
}

}  // namespace platform::ui

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window || !rect) return FALSE;
  *rect = platform::ui::WindowRectOnScreenLocked(*window);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window || !rect) return FALSE;
  const RECT& client = window->clientRect;
  *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window || !point) return FALSE;
  const POINT origin = platform::ui::ClientOriginOnScreenLocked(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = platform::ui::LookupWindow(hwnd);
  if (!window || !point) return FALSE;
  const POINT origin = platform::ui::ClientOriginOnScreenLocked(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// A null handle stands for the screen, whose origin is 0, 0. With client origins of 100, 50 and
// 30, 20 each point moves by 70, 30.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT fromOrigin{0, 0};
  POINT toOrigin{0, 0};
  {
    // Both origins are read under one hold of the lock, so no move can come between them.
    auto lock = CWindowTable::Instance().Lock();
    WindowPtr source;
    WindowPtr target;
    if (from && !(source = platform::ui::LookupWindow(from))) return 0;
    if (to && !(target = platform::ui::LookupWindow(to))) return 0;
    if (source) fromOrigin = platform::ui::ClientOriginOnScreenLocked(*source);
    if (target) toOrigin = platform::ui::ClientOriginOnScreenLocked(*target);
  }
  const LONG dx = fromOrigin.x - toOrigin.x;
  const LONG dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // A shift of 0, 0 returns the same 0 as an unknown window; the cleared error code marks the
  // success.
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}
