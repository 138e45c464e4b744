/*
 * Maps window handles to their drop targets in one process-wide table guarded by a mutex. Register
 * adds an entry, TargetAt searches from a window up through its parents, and Revoke, also run by
 * the destructor, removes the entry so that it does not outlive its target.
 */
#include "platform/ui/OleDropTarget.h"

#include <map>
#include <mutex>

#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace {

std::mutex g_mutex;
std::map<HWND, COleDropTarget*>& Targets() {
  static auto* targets = new std::map<HWND, COleDropTarget*>;
  return *targets;
}

}  // namespace

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* window) {
  if (!window || !IsWindow(window->m_hWnd) || m_hwnd) return FALSE;
  std::lock_guard<std::mutex> lock(g_mutex);
  // emplace leaves an existing entry alone, so a second target for the same window is refused and
  // its m_hwnd stays null.
  if (!Targets().emplace(window->m_hWnd, this).second) return FALSE;
  m_hwnd = window->m_hWnd;
  return TRUE;
}

void COleDropTarget::Revoke() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (m_hwnd) Targets().erase(m_hwnd);
  m_hwnd = nullptr;
}

COleDropTarget* COleDropTarget::TargetAt(HWND hwnd, HWND* targetWindow) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (; hwnd; hwnd = GetParent(hwnd)) {
    const auto found = Targets().find(hwnd);
    if (found == Targets().end() || !IsWindow(hwnd)) continue;
    *targetWindow = hwnd;
    return found->second;
  }
  return nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
