// The state of one window, as the window table keeps it. Every field is read and written
// with the table's lock held (WindowTable.h); window procedures are never called under it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace platform {
class CSurface;
}

namespace platform::ui {

class CWindowClass;

// What a control class keeps for each of its windows (items, check state, selection …):
// owned by the window and freed with it.
class CControlState {
 public:
  virtual ~CControlState() = default;
};

struct ScrollBarState {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  bool dragging = false;  // the thumb follows the mouse and is drawn at trackPosition
  bool disabled = false;  // nothing to scroll, kept in view by SIF_DISABLENOSCROLL
};

class CWindowRecord {
 public:
  HWND handle = nullptr;
  DWORD threadId = 0;
  std::shared_ptr<CWindowClass> windowClass;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // null for a top-level window
  HWND owner = nullptr;
  std::vector<HWND> children;  // top of the z-order first
  UINT_PTR id = 0;             // control id of a child; the menu of a top-level window
  HINSTANCE instance = nullptr;
  RECT windowRect{};  // in the parent's client coordinates (screen for a top-level window)
  RECT clientRect{};  // relative to the window's own top left corner
  RECT normalRect{};  // where a maximised window returns to
  std::string text;
  // Made by the wide window functions: its text messages carry UTF-16 (WideWindow.h).
  bool unicode = false;
  LONG_PTR userData = 0;
  std::vector<BYTE> extraBytes;
  void* frameworkObject = nullptr;  // the CWnd attached to this window, if any
  std::unique_ptr<CControlState> controlState;
  ScrollBarState scrollBars[2];

  // Painting: the part of the client area that needs painting, and whether its background
  // must be erased first. The drawing layer's BeginPaint takes both (Paint.h).
  bool invalid = false;
  bool eraseBackground = false;
  RECT invalidRect{};
  // The frame (caption, borders, menu bar, scroll bars) must be drawn again before the next
  // paint: the window was shown, sized or had its frame changed, and its picture may be new.
  bool frameInvalid = true;  // a new window's frame is not drawn yet
  bool redrawEnabled = true;
  // The off-screen picture of the whole window (frame included), made at the window's size
  // on first use and again after a resize (WindowDc.cpp).
  std::shared_ptr<platform::CSurface> surface;

  // SetLayeredWindowAttributes: the constant opacity of a layered window (LWA_ALPHA).
  DWORD layeredFlags = 0;
  BYTE layeredAlpha = 255;
  COLORREF layeredColorKey = 0;

  bool created = false;     // WM_NCCREATE has been answered
  bool destroying = false;  // WM_DESTROY has been sent
  bool minimised = false;
  bool maximised = false;
  bool restoreToMaximised = false;  // minimised from the maximised state (WPF_RESTORETOMAXIMIZED)
  HICON bigIcon = nullptr;          // WM_SETICON ICON_BIG: what the desktop shows for the window
  HICON smallIcon = nullptr;        // WM_SETICON ICON_SMALL: what the caption shows

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsVisibleFlag() const { return (style & WS_VISIBLE) != 0; }
  LONG Width() const { return windowRect.right - windowRect.left; }
  LONG Height() const { return windowRect.bottom - windowRect.top; }
};

}  // namespace platform::ui
