/*
 * Shows a short text in a popup that lets the mouse through and takes no activation. OpenToolTip
 * registers the window class on first need, creates the window with the tip as its window text,
 * measures that text, and only then places and shows it. Painting reads the window text back, so
 * no separate state is kept. The caller owns the returned handle and gives it up through
 * CloseToolTip.
 */
#include "platform/ui/ToolTipWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/ControlDrawing.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternals.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Display.h"

namespace {

constexpr char kToolTipClass[] = "tooltips_class32";
constexpr int kTextMarginX = 4;  // on each side, inside the border
constexpr int kTextMarginY = 2;

std::string TipText(HWND tip) {
  // Text beyond 511 characters is cut, as the last place holds the terminating zero.
  char text[512] = {};
  GetWindowTextA(tip, text, sizeof text);
  return text;
}

LRESULT PaintTip(HWND tip) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(tip, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(tip, &client);
  platform::ui::FillSolid(dc, client, GetSysColor(COLOR_INFOBK));
  platform::ui::FrameSolid(dc, client, GetSysColor(COLOR_INFOTEXT));
  const HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  const std::string text = TipText(tip);
  // Only the sides are inset; DT_VCENTER places the line between top and bottom.
  RECT inside{client.left + kTextMarginX, client.top, client.right - kTextMarginX, client.bottom};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, font);
  EndPaint(tip, &paint);
  return 0;
}

LRESULT ToolTipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return PaintTip(hwnd);
    // PaintTip fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    // The mouse that reaches a tip belongs to what lies under it: the tip only shows.
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterToolTipClass() {
  WNDCLASSA info{};
  // Once the class is known, later calls end here, so every opening can call this.
  if (GetClassInfoA(nullptr, kToolTipClass, &info)) return;
  info.style = CS_GLOBALCLASS | CS_SAVEBITS;
  info.lpfnWndProc = ToolTipWindowProc;
  info.lpszClassName = kToolTipClass;
  info.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  RegisterClassA(&info);
}

// The tip's size: its text on one line in the tip's font, with a margin.
SIZE TipSize(HWND tip, const char* text) {
  SIZE extent{0, 0};
  if (const HDC dc = GetDC(tip)) {
    const HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    SelectObject(dc, font);
    ReleaseDC(tip, dc);
  }
  // A text of 60 by 13 pixels gives a tip of 68 by 17. Without a device context only the margins
  // remain, 8 by 4.
  return SIZE{extent.cx + 2 * kTextMarginX, extent.cy + 2 * kTextMarginY};
}

}  // namespace

namespace platform::ui {

HWND OpenToolTip(HWND owner, const char* text, POINT at) {
  if (!text || !*text) return nullptr;
  RegisterToolTipClass();
  // The window starts hidden at one pixel, because measuring the text needs its device context.
  const HWND tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, kToolTipClass, text, WS_POPUP,
                                   at.x, at.y, 1, 1, owner, nullptr, nullptr, nullptr);
  if (!tip) return nullptr;
  const SIZE size = TipSize(tip, text);
  // A tip near the screen's right or bottom edge moves in so that all of it shows.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 1920 wide, a tip 100 wide asked for at 1900 moves to 1820. The outer max comes
  // last, so a tip wider than the screen starts at 0 and shows its beginning.
  const LONG left = std::max<LONG>(0, std::min<LONG>(at.x, screenWidth - size.cx));
  const LONG top = std::max<LONG>(0, std::min<LONG>(at.y, screenHeight - size.cy));
  SetWindowPos(tip, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  return tip;
}

void CloseToolTip(HWND& tip) {
  if (!tip) return;
  const HWND closing = tip;
  // The caller's handle is cleared before the window goes, so code run during the destruction
  // already finds no tip.
  tip = nullptr;
  // The window may be gone already, for instance together with its owner.
  if (IsWindow(closing)) DestroyWindow(closing);
}

}  // namespace platform::ui
