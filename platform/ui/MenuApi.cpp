// Menu objects and their items (MenuApi.h).
#include "platform/ui/MenuApi.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/MenuModel.h"
#include "platform/ui/MenuTemplate.h"
#include "platform/ui/WindowErrors.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/Resources.h"

using platform::ui::CMenuTable;
using platform::ui::MenuData;
using platform::ui::MenuItemData;
using platform::ui::MenuItemPlace;

namespace {

// Implements the menu API on one process-wide table of menus, in which each menu holds a vector of
// items and an item may refer to another menu as its submenu. The calls that touch the table take
// its lock first, then resolve the menu and item, and the helpers here rely on the caller holding
// that lock. Items found by command may lie in a submenu, so edits go to the menu named in the
// located place, not necessarily the one passed in. Resource templates are parsed into a tree and
// then built into the same table, one level at a time.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

// The item that `flags` and `idOrSubmenu` describe; false when a submenu is not a menu.
bool MakeItem(UINT flags, UINT_PTR idOrSubmenu, LPCSTR text, MenuItemData& item) {
  // The item starts from scratch, so nothing carries over from earlier use. A separator returns
  // before text and id are read and therefore has neither.
  item = MenuItemData{};
  item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  item.type = flags & (MF_SEPARATOR | MF_POPUP | MFT_RADIOCHECK);
  if (item.type & MF_SEPARATOR) return true;
  if (text) item.text = text;
  if (!(flags & MF_POPUP)) {
    item.id = idOrSubmenu;
    return true;
  }
  item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
  // The submenu must already exist in the table; a stale or foreign handle fails here instead of
  // being stored.
  if (CMenuTable::Instance().Find(item.submenu)) return true;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return false;
}

// Sets a different error for an unknown menu than for a missing item, so callers can simply return
// their failure value. The place is valid only when this returns true.
bool LocateOrFail(HMENU menu, UINT item, UINT flags, MenuItemPlace& place) {
  if (!platform::ui::FindMenuOrFail(menu)) return false;
  if (CMenuTable::Instance().Locate(menu, item, flags, place)) return true;
  SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return false;
}

BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
  auto lock = CMenuTable::Instance().Lock();
  MenuItemPlace place;
  if (!LocateOrFail(menu, position, flags, place)) return FALSE;
  MenuData* data = CMenuTable::Instance().Find(place.menu);
  // The submenu handle is copied out before the erase, which destroys the item that held it.
  // RemoveMenu passes false for destroySubmenu, so the submenu stays alive and the caller has to
  // reuse or destroy it.
  const HMENU submenu = data->items[place.index].submenu;
  data->items.erase(data->items.begin() + static_cast<std::ptrdiff_t>(place.index));
  if (destroySubmenu && submenu) CMenuTable::Instance().Destroy(submenu);
  return TRUE;
}

// For an item with a submenu the high byte carries the submenu's item count, capped at 255, and
// the flags are cut to the low byte to make room. A grayed popup with 3 items gives 0x0311: the
// count 3, MF_POPUP 0x10 and MF_GRAYED 0x01.
UINT StateOf(const MenuItemData& item) {
  UINT state = item.state | item.type;
  if (!item.submenu) return state;
  const MenuData* submenu = CMenuTable::Instance().Find(item.submenu);
  const UINT count = submenu ? static_cast<UINT>(std::min<std::size_t>(submenu->items.size(), 0xFF)) : 0;
  return (state & 0xFF) | (count << 8);
}

// Applies `change` to the located item; the previous state, or (DWORD)-1.
template <class Change>
DWORD ChangeItem(HMENU menu, UINT item, UINT flags, Change change) {
  // The lock ends with this function, so callers go on with the returned state and no longer touch
  // the item.
  auto lock = CMenuTable::Instance().Lock();
  MenuItemPlace place;
  if (!LocateOrFail(menu, item, flags, place)) return static_cast<DWORD>(-1);
  MenuItemData* found = CMenuTable::Instance().Item(place);
  // Saved before the change, because callers report the old state. It holds only the state bits,
  // not the type.
  const DWORD previous = found->state;
  change(*found);
  return previous;
}

// Builds one level of the template and recurses for each popup, so a submenu is filled before its
// item joins the parent. The caller must hold the table lock.
bool AddTemplateLevel(HMENU menu, const std::vector<platform::ui::MenuTemplateItem>& items) {
  for (const platform::ui::MenuTemplateItem& source : items) {
    MenuItemData item;
    item.state = source.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    item.type = source.flags & (MF_SEPARATOR | MF_POPUP | MFT_RADIOCHECK);
    item.id = source.id;
    if (!(item.type & MF_SEPARATOR)) item.text = platform::WideToAnsi(source.text);
    if (item.type & MF_POPUP) {
      item.submenu = CMenuTable::Instance().Add(true);
      // A popup is identified by its submenu handle, so it keeps no command id.
      item.id = 0;
      AddTemplateLevel(item.submenu, source.children);
    }
    // The parent is looked up again for each item, so no pointer into the table is held while Add
    // creates submenus.
    CMenuTable::Instance().Find(menu)->items.push_back(std::move(item));
  }
  return true;
}

}  // namespace

HMENU CreateMenu() {
  // Add takes true for a popup menu and false for a menu bar, as the two create functions show.
  auto lock = CMenuTable::Instance().Lock();
  return CMenuTable::Instance().Add(false);
}

HMENU CreatePopupMenu() {
  auto lock = CMenuTable::Instance().Lock();
  return CMenuTable::Instance().Add(true);
}

BOOL DestroyMenu(HMENU menu) {
  auto lock = CMenuTable::Instance().Lock();
  if (!platform::ui::FindMenuOrFail(menu)) return FALSE;
  CMenuTable::Instance().Destroy(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  auto lock = CMenuTable::Instance().Lock();
  return CMenuTable::Instance().Find(menu) != nullptr;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
  auto lock = CMenuTable::Instance().Lock();
  MenuData* data = platform::ui::FindMenuOrFail(menu);
  MenuItemData item;
  // All checks come before the push_back, so a failed call leaves the menu unchanged.
  if (!data || !MakeItem(flags, idOrSubmenu, text, item)) return FALSE;
  data->items.push_back(std::move(item));
  return TRUE;
}

// A position past the end (or a command not found, as (UINT)-1 is used) appends.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
  auto lock = CMenuTable::Instance().Lock();
  MenuData* data = platform::ui::FindMenuOrFail(menu);
  MenuItemData item;
  if (!data || !MakeItem(flags, idOrSubmenu, text, item)) return FALSE;
  MenuItemPlace place;
  if (!CMenuTable::Instance().Locate(menu, position, flags & MF_BYPOSITION, place)) {
    // Only a real command id that is not found is an error. With three items, position 9 under
    // MF_BYPOSITION falls through and the new item lands at index 3, the end.
    if (!(flags & MF_BYPOSITION) && position != static_cast<UINT>(-1)) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    place = MenuItemPlace{menu, data->items.size()};
  }
  // A command may have been found inside a submenu, in which case the new item goes in front of it
  // there rather than into the menu passed in.
  MenuData* target = CMenuTable::Instance().Find(place.menu);
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(place.index), std::move(item));
  return TRUE;
}

// Replaces the whole item, so text, id and state that the caller does not pass again are lost. If
// either check fails, the old item stays as it was.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
  auto lock = CMenuTable::Instance().Lock();
  MenuItemPlace place;
  MenuItemData item;
  if (!LocateOrFail(menu, position, flags, place) || !MakeItem(flags, idOrSubmenu, text, item)) return FALSE;
  MenuItemData* found = CMenuTable::Instance().Item(place);
  // A submenu that the item no longer holds is destroyed, as the desktop platform does.
  if (found->submenu && found->submenu != item.submenu) CMenuTable::Instance().Destroy(found->submenu);
  *found = std::move(item);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  // Both bits are replaced together, so passing MF_ENABLED, which is 0, clears them. The result is
  // the previous pair of bits, or -1 when the item was not found.
  const DWORD previous = ChangeItem(menu, item, flags, [flags](MenuItemData& found) {
    found.state = (found.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  });
  return previous == static_cast<DWORD>(-1) ? previous : previous & (MF_GRAYED | MF_DISABLED);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
  const DWORD previous = ChangeItem(menu, item, flags, [flags](MenuItemData& found) {
    found.state = (found.state & ~MF_HILITE) | (flags & MF_HILITE);
  });
  if (previous == static_cast<DWORD>(-1)) return FALSE;
  // The bar is redrawn only if this menu is the window's own bar and the highlight really changed,
  // which avoids needless repainting. The table lock has already been released here.
  if (hwnd && GetMenu(hwnd) == menu && (previous & MF_HILITE) != (flags & MF_HILITE)) DrawMenuBar(hwnd);
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  const DWORD previous = ChangeItem(menu, item, flags, [flags](MenuItemData& found) {
    found.state = (found.state & ~MF_CHECKED) | (flags & MF_CHECKED);
  });
  return previous == static_cast<DWORD>(-1) ? previous : previous & MF_CHECKED;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  auto lock = CMenuTable::Instance().Lock();
  MenuItemPlace firstPlace;
  MenuItemPlace lastPlace;
  MenuItemPlace checkPlace;
  if (!LocateOrFail(menu, first, flags, firstPlace) || !LocateOrFail(menu, last, flags, lastPlace) ||
      !LocateOrFail(menu, check, flags, checkPlace))
    return FALSE;
  // Commands can be found at different depths, but the indexes can be compared only within one
  // menu, so all three items must share it.
  if (firstPlace.menu != lastPlace.menu || checkPlace.menu != firstPlace.menu) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuData* data = CMenuTable::Instance().Find(firstPlace.menu);
  // The ends may come in either order: first at index 5 and last at index 2 still cover 2 to 5.
  const std::size_t low = std::min(firstPlace.index, lastPlace.index);
  const std::size_t high = std::max(firstPlace.index, lastPlace.index);
  for (std::size_t i = low; i <= high; ++i) {
    MenuItemData& item = data->items[i];
    // Separators and popups in the range are passed over, so neither can receive the check. If the
    // item to check lies outside the range, the range ends up with nothing checked.
    if (item.type & (MF_SEPARATOR | MF_POPUP)) continue;
    item.state &= ~MF_CHECKED;
    if (i == checkPlace.index) {
      item.state |= MF_CHECKED;
      item.type |= MFT_RADIOCHECK;
    }
  }
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  auto lock = CMenuTable::Instance().Lock();
  const MenuData* data = platform::ui::FindMenuOrFail(menu);
  return data ? static_cast<int>(data->items.size()) : -1;
}

// Returns -1 both for a bad position and for an item that opens a submenu, and 0 for a separator,
// so neither value should be taken for a command. It sets no error code.
UINT GetMenuItemID(HMENU menu, int position) {
  auto lock = CMenuTable::Instance().Lock();
  const MenuData* data = CMenuTable::Instance().Find(menu);
  if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size()) return static_cast<UINT>(-1);
  const MenuItemData& item = data->items[static_cast<std::size_t>(position)];
  if (item.submenu) return static_cast<UINT>(-1);
  return (item.type & MF_SEPARATOR) ? 0 : static_cast<UINT>(item.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto lock = CMenuTable::Instance().Lock();
  const MenuData* data = CMenuTable::Instance().Find(menu);
  if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size()) return nullptr;
  return data->items[static_cast<std::size_t>(position)].submenu;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  auto lock = CMenuTable::Instance().Lock();
  MenuItemPlace place;
  if (!LocateOrFail(menu, item, flags, place)) return 0;
  const std::string& text = CMenuTable::Instance().Item(place)->text;
  // A null buffer asks for the length in bytes, without the terminator.
  if (!buffer) return static_cast<int>(text.size());
  if (size <= 0) return 0;
  std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
  // Never half a double-byte character.
  std::size_t whole = 0;
  while (whole < count) {
    // With a buffer of 3 and a text of one single-byte and one double-byte character, count is 2.
    // The first character fits, the second would end at 3, so 1 byte is copied and 1 returned.
    const std::size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[whole])) ? 2 : 1;
    if (whole + step > count) break;
    whole += step;
  }
  std::memcpy(buffer, text.data(), whole);
  buffer[whole] = '\0';
  return static_cast<int>(whole);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto lock = CMenuTable::Instance().Lock();
  MenuItemPlace place;
  if (!LocateOrFail(menu, item, flags, place)) return static_cast<UINT>(-1);
  // The mask lets the submenu count in the high byte through along with the known flags. For an
  // item without a submenu that byte holds type flags instead, such as MF_SEPARATOR.
  return StateOf(*CMenuTable::Instance().Item(place)) & (0xFF00 | kStateBits | MF_SEPARATOR | MF_POPUP | MFT_RADIOCHECK);
}

// Only a missing resource returns early here; a template that cannot be parsed is reported by
// LoadMenuFromBytes.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  const HRSRC resource = FindResourceA(instance, name, RT_MENU);
  if (!resource) return nullptr;
  const void* bytes = LockResource(LoadResource(instance, resource));
  return platform::ui::LoadMenuFromBytes(bytes, SizeofResource(instance, resource));
}

namespace platform::ui {

HMENU LoadMenuFromBytes(const void* data, std::size_t size) {
  std::vector<MenuTemplateItem> items;
  // Parsing finishes before the lock is taken and before any menu exists, so a bad template leaves
  // nothing behind in the table.
  if (!ParseMenuTemplate(data, size, items)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  auto lock = CMenuTable::Instance().Lock();
  const HMENU menu = CMenuTable::Instance().Add(false);
  AddTemplateLevel(menu, items);
  return menu;
}

}  // namespace platform::ui
