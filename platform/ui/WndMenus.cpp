// CWnd's menu members and the update of popup menu items by command handlers.
#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuCommandUI.h"
#include "platform/ui/Wnd.h"

namespace {
constexpr UINT kFirstSystemCommand = 0xF000;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

void CWnd::OnInitMenu(CMenu*) { Default(); }

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

namespace platform::ui {

void UpdateMenuCommandUI(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler) {
  if (!popup || !target) return;
  CCmdUI state;
  state.m_pMenu = popup;
  // Handlers may remove items, so the count is read again for every item.
  for (UINT index = 0; index < popup->GetMenuItemCount(); ++index) {
    const UINT id = popup->GetMenuItemID(static_cast<int>(index));
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    state.m_nIndex = index;
    state.m_nIndexMax = popup->GetMenuItemCount();
    state.m_nID = id;
    state.DoUpdate(target, disableIfNoHandler && id < kFirstSystemCommand);
  }
}

}  // namespace platform::ui
