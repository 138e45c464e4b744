// Update handlers for the items of a popup menu that is about to open: each item's command
// goes through `target`'s routing with a CCmdUI over the item (ON_UPDATE_COMMAND_UI), so its
// greyed, checked and text state follow the handlers. Frames call it from OnInitMenuPopup.
#pragma once

#include "platform/win/WinTypes.h"

class CCmdTarget;
class CMenu;

namespace platform::framework {

// Items without a handler are greyed when `disableIfNoHandler` (system commands excepted);
// separators and submenus are left alone.
void UpdateMenuCommandUI(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler);

}  // namespace platform::framework
