// DefWindowProc's painting: the window frame, the class background, the default colours.
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBarPaint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowFrame.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/WindowTable.h"
#include "platform/win/Display.h"

using platform::ui::CWindowTable;
using platform::ui::WindowPtr;

namespace {

// What the frame painting needs, copied under the table's lock so that the drawing itself runs
// without it. The coordinates fit the device context of GetWindowDC, whose origin is the window's
// corner.
struct FrameFacts {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT window{};  // the window at (0, 0)
  RECT client{};  // inside `window`
  bool active = false;
};

bool ReadFrame(HWND hwnd, FrameFacts& facts) {
  auto lock = CWindowTable::Instance().Lock();
  const WindowPtr window = CWindowTable::Instance().Find(hwnd);
  if (!window) return false;
  facts.style = window->style;
  facts.exStyle = window->exStyle;
  facts.window = RECT{0, 0, window->Width(), window->Height()};
  facts.client = window->clientRect;
  return true;
}

}  // namespace

namespace platform::ui {

// Paints all that lies outside the client area. The plain fill comes first, because the border,
// caption, scroll bars and menu bar are drawn over it. Without a value for `active`, the window is
// compared with the active window; WM_NCACTIVATE passes the state it was told.
void PaintDefaultFrame(HWND hwnd, std::optional<bool> active) {
  FrameFacts facts;
  if (!ReadFrame(hwnd, facts)) return;
  const RECT& w = facts.window;
  const RECT& c = facts.client;
  // The client area covers the whole window, so there is no frame to paint.
  if (c.left == w.left && c.top == w.top && c.right == w.right && c.bottom == w.bottom) return;
  const HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  facts.active = !(facts.style & WS_CHILD) && active.value_or(GetActiveWindow() == hwnd);
  const bool topLevel = !(facts.style & WS_CHILD);
  const COLORREF face = topLevel ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
  // Four bands surround the client area without touching it. For a window of 100 by 80 with client
  // (4, 24, 96, 76), the top band is y 0 to 24, the bottom 76 to 80, and the side bands fill only
  // 24 to 76.
  FillSolid(dc, RECT{w.left, w.top, w.right, c.top}, face);
  FillSolid(dc, RECT{w.left, c.bottom, w.right, w.bottom}, face);
  FillSolid(dc, RECT{w.left, c.top, c.left, c.bottom}, face);
  FillSolid(dc, RECT{c.right, c.top, w.right, c.bottom}, face);
  FrameSolid(dc, w, topLevel ? GetSysColor(COLOR_WINDOWFRAME) : kControlBorder);
  // A child with a caption is a document's window inside the main window; only the one in
  // front shows (they are kept maximised), so its caption shows active.
  if ((facts.style & WS_CAPTION) == WS_CAPTION) PaintCaption(hwnd, dc, facts.active || !topLevel);
  PaintWindowScrollBars(hwnd, dc);
  if (topLevel) PaintMenuBar(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

// Returns 1 when the background was filled, and 0 when the window or its class is gone or has no
// brush, so the caller knows that erasing is still to be done.
LRESULT EraseWithClassBackground(HWND hwnd, HDC dc) {
  HBRUSH background = nullptr;
  {
    auto lock = CWindowTable::Instance().Lock();
    const WindowPtr window = CWindowTable::Instance().Find(hwnd);
    if (!window || !window->windowClass) return 0;
    background = window->windowClass->background;
  }
  background = ResolveBackgroundBrush(background);
  if (!background) return 0;  // the window paints its own background
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, background);
  return 1;
}

LRESULT DefaultControlColors(HDC dc, UINT message) {
  const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // The text background matches the returned brush, so the cells behind the letters blend into the
  // control. The brush belongs to the system and must not be deleted.
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

}  // namespace platform::ui
