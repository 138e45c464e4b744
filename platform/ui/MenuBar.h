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
// Opens the bar's item at `index` as a click on it would, or as the keys do (Alt with its
// mnemonic): then no row is lit until the keys ask for one.
void OpenMenuBarItem(HWND hwnd, UINT index, bool byKeyboard = false);
// The next enabled item of the bar that opens a menu, `step` (-1, +1) along it round the
// ends from `from` (-1 for before the first), or -1.
int NextBarMenu(HMENU menu, int from, int step);
// The top-level item of the bar whose text marks `character` with '&'; -1 for none.
int MnemonicItem(HMENU menu, UINT character);
// Alt or F10 alone: the bar's first menu shows selected and the keys move along the bar
// (Left, Right), open the selected menu (Down, Up, Enter) or the one a letter marks, or
// leave (Escape, Alt, F10, a click anywhere) until one of them ends it.
void SelectMenuBar(HWND hwnd);
// Ends the selection of the bar by the keys, if one runs on this thread.
void LeaveMenuBarSelection();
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
