// Answering a tracked popup menu, as a person would: the modal hook receives the menu's
// window (MN_GETHMENU gives the menu) and chooses an item or closes the menu. A click on an
// item chooses it, Escape closes the menu.
#pragma once

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

// Chooses the item with that command, in the menu or one of its submenus (whose
// WM_INITMENUPOPUP goes out first, as opening it would). False, and the menu stays open,
// for a missing, greyed or disabled item.
bool ChooseMenuCommand(HWND menuWindow, UINT id);
// Chooses the item at a position of the menu itself; false for a separator, a submenu or a
// greyed or disabled item.
bool ChooseMenuPosition(HWND menuWindow, UINT position);
// Whether the window is a tracked popup menu.
bool IsMenuWindow(HWND hwnd);
// The rectangles of the menu's items in the window's client coordinates.
RECT MenuItemRect(HWND menuWindow, UINT position);

// The popup of a menu bar item, opened by a click on the bar or by the keys: the chosen
// command is posted to `owner` as WM_COMMAND. Returns the step along the bar (-1, +1) that
// Left or Right asked for as the menu closed, else 0.
int TrackMenuFromBar(HMENU popup, UINT index, POINT screen, HWND owner, bool byKeyboard);

}  // namespace platform::ui

// Closes the popup menu that the calling thread tracks, without a choice.
BOOL EndMenu();
