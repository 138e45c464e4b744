// The state of a user-interface item (a control of a dialog bar, later menu items and
// toolbar buttons) as command update handlers set it.
#pragma once

#include "platform/win/WinTypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;

  // With a control in m_pOther, each call changes the control: its enabled state, its
  // check (BM_SETCHECK) and its text. With a menu in m_pMenu, they change the item at
  // m_nIndex: greyed or enabled, check mark, radio mark, text.
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(LPCSTR text);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks `target` to update the item; when no update handler sets its state,
  // `disableIfNoHandler` enables it only if a command handler exists.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CWnd* m_pOther = nullptr;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;  // the item's submenu, when it opens one
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  // What the handlers asked for, for items that keep no window.
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
};
