// Menus: menu bars and popup menus as objects of the window layer, built in code or loaded
// from RT_MENU resources, their items and states, the menu bar of a top-level window and
// popup menus tracked at a point.
//
// Headless, a tracked popup menu is a modal window handed to the modal hook (ModalLoop.h):
// the hook reads the menu (MN_GETHMENU) and chooses an item or cancels (MenuTracking.h).
// Without a hook and without a presenter the menu closes with no choice and says so on
// stderr.
#pragma once

#include <cstddef>

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"

#define RT_MENU MAKEINTRESOURCE(4)

constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_END = 0x00000080;  // the last item of a level, in menu templates
constexpr UINT MFT_RADIOCHECK = 0x00000200;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr UINT MN_GETHMENU = 0x01E1;
constexpr LRESULT HTMENU = 5;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every submenu it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// With MF_POPUP, `idOrSubmenu` is the submenu, which the menu owns from then on.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text);
// DeleteMenu destroys a removed item's submenu; RemoveMenu hands it back to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
inline BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) { return AppendMenuA(menu, flags, id, text); }
inline BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  return InsertMenuA(menu, position, flags, id, text);
}
inline BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  return ModifyMenuA(menu, position, flags, id, text);
}

// By command (the default) an item is looked for in the submenus too. Both return the
// previous state, or (DWORD)-1 when there is no such item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// MF_HILITE or MF_UNHILITE: an item of the window's menu bar shows selected (by the keys) or
// not; the bar is drawn again.
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
// Checks `check` with a radio mark and clears the other items from `first` to `last`.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);

int GetMenuItemCount(HMENU menu);
// The command of the item at `position`; (UINT)-1 for a submenu or a missing item, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// Copies at most size - 1 bytes; with a null buffer gives the text's length.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
inline int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  return GetMenuStringA(menu, item, buffer, size, flags);
}
// The item's MF_* flags; for a submenu its item count in the high byte; (UINT)-1 when missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// The RT_MENU resource of that name in the thread's UI language.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
inline HMENU LoadMenu(HINSTANCE instance, LPCSTR name) { return LoadMenuA(instance, name); }

// The menu bar of a top-level window: it takes a row of the non-client area above the
// client area and is drawn with the frame. The window destroys its menu when it goes.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
// The window's own copy of the system menu, made on first use; `revert` drops the copy.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// The rectangle, in screen coordinates, of the item at `position` of the window's menu bar or
// of a popup menu that is open now (the window may then be null); FALSE for a menu that is
// not shown and for a missing item.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect);

// Without TPM_RETURNCMD the chosen command goes to `owner` as a posted WM_COMMAND and the
// result is TRUE when one was chosen; with it the result is the command (0: none).
// TPM_NONOTIFY keeps WM_INITMENUPOPUP and WM_COMMAND from the owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* parameters);

namespace platform::ui {
// LoadMenuIndirect for a template of known size; null for bytes that are not a whole menu.
HMENU LoadMenuFromBytes(const void* data, std::size_t size);
}  // namespace platform::ui
