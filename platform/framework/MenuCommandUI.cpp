// The update of popup menu items by command handlers.
#include "platform/framework/MenuCommandUI.h"

#include "platform/framework/CmdUI.h"
#include "platform/ui/Menu.h"

namespace {
constexpr UINT kFirstSystemCommand = 0xF000;
}

namespace platform::framework {

void UpdateMenuCommandUI(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler) {
  if (!popup || !target) return;
  CCmdUI state;
  state.m_pMenu = popup;
  state.m_nIndexMax = popup->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    const UINT id = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    state.m_nID = id;
    state.DoUpdate(target, disableIfNoHandler && id < kFirstSystemCommand);
    // A handler may add items (the recent files) and move the index past them, or remove
    // some: the walk goes on after what it has already seen.
    const UINT count = popup->GetMenuItemCount();
    if (count < state.m_nIndexMax) {
      const UINT removed = state.m_nIndexMax - count;
      state.m_nIndex = state.m_nIndex >= removed ? state.m_nIndex - removed : 0;
      while (state.m_nIndex < count && popup->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
        ++state.m_nIndex;
    }
    state.m_nIndexMax = count;
  }
}

}  // namespace platform::framework
