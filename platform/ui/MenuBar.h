// The menu bar in a top-level window's non-client area; not for use outside platform/ui.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// The window's menu bar, or null (a child window's menu field is its control id).
HMENU MenuBarOf(HWND hwnd);
// Height of the bar's row for a window with this menu (0 without one).
int MenuBarHeight(HMENU menu);
// The bar in window coordinates: the row above the client area.
RECT MenuBarRect(HWND hwnd);
// Each top-level item's rectangle in window coordinates, in item order.
std::vector<RECT> MenuBarItemRects(HWND hwnd);
void PaintMenuBar(HWND hwnd, HDC windowDc);
// A click on the bar at a screen point: opens the popup under it (WM_INITMENU,
// WM_INITMENUPOPUP, modal tracking) and sends the chosen command as WM_COMMAND.
void OpenMenuBarAt(HWND hwnd, POINT screen);
// Opens the bar's item at `index` as a click on it would (Alt with its mnemonic).
void OpenMenuBarItem(HWND hwnd, UINT index);
// The window is going: its menu bar and system menu go with it.
void DestroyMenusOfWindow(HWND hwnd);

// An item of a menu the layer itself shows (the window menu, an edit's menu); command 0 is a
// separator.
struct LayerMenuItem {
  UINT_PTR command;
  const char* english;
  const char* chinese;  // UTF-8
};
// A popup of those items in the thread's interface language.
HMENU MakeLayerMenu(std::span<const LayerMenuItem> items);

}  // namespace platform::ui
