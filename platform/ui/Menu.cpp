/*
 * Ties CMenu objects to menu handles through two maps and forwards the menu calls to the API.
 * Attach enters an object in the permanent map, which all threads share under a mutex, and that
 * entry makes the object responsible for destroying the menu. FromHandle looks there first and
 * otherwise makes a temporary object in a map of the calling thread, which DeleteTempMap empties.
 */
#include "platform/ui/Menu.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/ui/Wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

std::mutex g_permanentMutex;
// The map is never deleted, so CMenu objects destroyed during program exit can still look
// themselves up.
std::map<HMENU, CMenu*>& Permanent() {
  static auto* objects = new std::map<HMENU, CMenu*>;
  return *objects;
}

thread_local std::map<HMENU, std::unique_ptr<CMenu>> t_temporary;

CMenu* FindPermanent(HMENU menu) {
  std::lock_guard<std::mutex> lock(g_permanentMutex);
  const auto it = Permanent().find(menu);
  return it == Permanent().end() ? nullptr : it->second;
}

}  // namespace

// Only the object registered for the handle destroys the menu. A temporary object is not in the
// permanent map, so its menu outlives it.
CMenu::~CMenu() {
  if (m_hMenu && FindPermanent(m_hMenu) == this) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  if (CMenu* permanent = FindPermanent(menu)) return permanent;
  // Repeated calls on one thread give the same temporary object until DeleteTempMap runs; after
  // that the pointer is dangling and must not be kept.
  std::unique_ptr<CMenu>& temporary = t_temporary[menu];
  if (!temporary) {
    temporary = std::make_unique<CMenu>();
    temporary->m_hMenu = menu;
  }
  return temporary.get();
}

void CMenu::DeleteTempMap() {
  for (auto& [menu, object] : t_temporary) object->m_hMenu = nullptr;
  t_temporary.clear();
}

// Refuses a null handle, so a failed create or load comes back as FALSE, and refuses an object
// that already holds a menu.
BOOL CMenu::Attach(HMENU menu) {
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  std::lock_guard<std::mutex> lock(g_permanentMutex);
  Permanent()[menu] = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  const HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  if (!menu) return nullptr;
  std::lock_guard<std::mutex> lock(g_permanentMutex);
  const auto it = Permanent().find(menu);
  // If another object has since attached the same handle, the entry belongs to that one and stays.
  if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenuA(nullptr, MAKEINTRESOURCE(id))); }
BOOL CMenu::LoadMenu(LPCSTR name) { return Attach(::LoadMenuA(nullptr, name)); }

BOOL CMenu::DestroyMenu() {
  // Detaching first removes the map entry and releases the mutex before the handle dies.
  const HMENU menu = Detach();
  return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
  return ::AppendMenuA(m_hMenu, flags, idOrSubmenu, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
  return ::InsertMenuA(m_hMenu, position, flags, idOrSubmenu, text);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
  return ::ModifyMenuA(m_hMenu, position, flags, idOrSubmenu, text);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // The first call only measures. A text of 4 bytes gets a buffer of 5 for the terminator, and a
  // missing item leaves the string empty.
  const int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
  const int copied = ::GetMenuStringA(m_hMenu, item, text.GetBuffer(length + 1), length + 1, flags);
  text.ReleaseBuffer(copied);
  return copied;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}
