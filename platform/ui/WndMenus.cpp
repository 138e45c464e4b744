// CWnd's menu members.
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

// Passes menu calls to the API on m_hWnd, wrapping returned handles with CMenu::FromHandle and
// sending a null menu as a null handle; both menu message handlers defer to Default().
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

void CWnd::OnInitMenu(CMenu*) { Default(); }

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
