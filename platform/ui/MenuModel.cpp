/*
 * Stores the menus of the process as a flat list of handles and their items, where a submenu is an
 * entry of its own that its parent's item names by handle. Searches and destruction therefore
 * follow handles from menu to menu, looking each one up again. Callers hold the table's lock for
 * as long as they use a pointer they got from it; FindPopupHoldingCommand takes the lock itself.
 */
#include "platform/ui/MenuModel.h"

#include <algorithm>

#include "platform/ui/MenuApi.h"
#include "platform/ui/WindowErrors.h"
#include "platform/win/LastError.h"

namespace platform::ui {

CMenuTable& CMenuTable::Instance() {
  static auto* table = new CMenuTable;
  return *table;
}

HMENU CMenuTable::Add(bool popup) {
  // Handles only count up and are not reused when a menu goes, so an old handle does not come to
  // mean a newer menu.
  m_next += 4;
  const HMENU handle = reinterpret_cast<HMENU>(m_next);
  MenuData data;
  data.popup = popup;
  // May move the stored entries, so a MenuData pointer from an earlier Find must not be used after
  // an Add.
  m_menus.emplace_back(handle, std::move(data));
  return handle;
}

MenuData* CMenuTable::Find(HMENU menu) {
  if (!menu) return nullptr;
  const auto it = std::find_if(m_menus.begin(), m_menus.end(), [menu](const auto& entry) { return entry.first == menu; });
  return it == m_menus.end() ? nullptr : &it->second;
}

void CMenuTable::Destroy(HMENU menu) {
  const auto it = std::find_if(m_menus.begin(), m_menus.end(), [menu](const auto& entry) { return entry.first == menu; });
  if (it == m_menus.end()) return;
  std::vector<HMENU> submenus;
  for (const MenuItemData& item : it->second.items)
    if (item.submenu) submenus.push_back(item.submenu);
  // The submenus are noted first because erasing frees the item list. With the entry gone before
  // the recursion, a menu reached a second time is simply not found.
  m_menus.erase(it);
  for (HMENU submenu : submenus) Destroy(submenu);
}

bool CMenuTable::Locate(HMENU menu, UINT item, UINT flags, MenuItemPlace& place) {
  MenuData* data = Find(menu);
  if (!data) return false;
  if (!(flags & MF_BYPOSITION)) return LocateCommand(menu, item, place, 0);
  if (item >= data->items.size()) return false;
  place = MenuItemPlace{menu, item};
  return true;
}

bool CMenuTable::LocateCommand(HMENU menu, UINT id, MenuItemPlace& place, int depth) {
  MenuData* data = Find(menu);
  // The depth limit ends the search even if menus hold each other in a circle.
  if (!data || depth > 32) return false;
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    const MenuItemData& item = data->items[i];
    if (item.submenu) {
      if (LocateCommand(item.submenu, id, place, depth + 1)) return true;
      // An item with a submenu does not match by its own id; only what lies inside it is searched.
      continue;
    }
    if (!(item.type & MF_SEPARATOR) && item.id == id) {
      place = MenuItemPlace{menu, i};
      return true;
    }
  }
  return false;
}

MenuItemData* CMenuTable::Item(const MenuItemPlace& place) {
  MenuData* data = Find(place.menu);
  if (!data || place.index >= data->items.size()) return nullptr;
  return &data->items[place.index];
}

MenuData* FindMenuOrFail(HMENU menu) {
  MenuData* data = CMenuTable::Instance().Find(menu);
  if (!data) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return data;
}

namespace {

bool SearchPopups(CMenuTable& table, HMENU menu, UINT id, HMENU& popup, UINT& index, int depth) {
  MenuData* data = table.Find(menu);
  if (!data || depth > 32) return false;
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    const HMENU submenu = data->items[i].submenu;
    if (!submenu) continue;
    // Deeper popups come first. If the item at 2 of a File menu opens Recent, and Recent holds
    // command 7, the result for 7 is Recent with index 2.
    if (SearchPopups(table, submenu, id, popup, index, depth + 1)) return true;
    const MenuData* inner = table.Find(submenu);
    if (!inner) continue;
    for (const MenuItemData& item : inner->items) {
      if (!item.submenu && !(item.type & MF_SEPARATOR) && item.id == id) {
        popup = submenu;
        index = static_cast<UINT>(i);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool FindPopupHoldingCommand(HMENU root, UINT id, HMENU& popup, UINT& index) {
  auto lock = CMenuTable::Instance().Lock();
  return SearchPopups(CMenuTable::Instance(), root, id, popup, index, 0);
}

}  // namespace platform::ui
