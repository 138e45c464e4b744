// The menus of the process, as the menu functions keep them; not for use outside platform/ui.
// Every access holds the table's lock; nothing is sent to a window while it is held.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace platform::ui {

struct MenuItemData {
  UINT type = 0;   // MF_SEPARATOR, MF_POPUP, MFT_RADIOCHECK
  UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED
  UINT_PTR id = 0;
  HMENU submenu = nullptr;
  std::string text;  // ANSI code page
};

struct MenuData {
  bool popup = false;
  std::vector<MenuItemData> items;
};

// Where an item lives: its menu (a submenu when found by command) and its index there.
struct MenuItemPlace {
  HMENU menu = nullptr;
  std::size_t index = 0;
};

class CMenuTable {
 public:
  static CMenuTable& Instance();
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(m_mutex); }

  HMENU Add(bool popup);
  // Null for a handle that is not (or no longer) a menu.
  MenuData* Find(HMENU menu);
  // Removes the menu and its submenus.
  void Destroy(HMENU menu);
  // MF_BYPOSITION: the item at that index; else the first item with that command, depth first.
  bool Locate(HMENU menu, UINT item, UINT flags, MenuItemPlace& place);
  MenuItemData* Item(const MenuItemPlace& place);

 private:
  bool LocateCommand(HMENU menu, UINT id, MenuItemPlace& place, int depth);

  std::recursive_mutex m_mutex;
  std::vector<std::pair<HMENU, MenuData>> m_menus;  // few menus; kept in creation order
  UINT_PTR m_next = 0xA10000;  // above every control id, so a menu is never taken for one
};

// The submenu of `root` (at any depth) that holds the command itself, with the index at which
// its parent holds it; false when no submenu does (the command may sit in `root` itself).
bool FindPopupHoldingCommand(HMENU root, UINT id, HMENU& popup, UINT& index);

// Sets the last error and returns false when `menu` is not a menu (lock held).
MenuData* FindMenuOrFail(HMENU menu);

}  // namespace platform::ui
