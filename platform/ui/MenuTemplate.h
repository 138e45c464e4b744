// Menu templates in the desktop platform's RT_MENU layout: a header of two zero words, then
// the items depth first. An item is a WORD of MF_* flags, a WORD command (not for a
// submenu) and its zero-terminated UTF-16 text; a submenu's items follow it, and MF_END
// marks the last item of each level. The resource compiler writes templates; LoadMenu reads
// them, bounds-checked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace platform::ui {

struct MenuTemplateItem {
  WORD flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED (MF_END is added when written)
  WORD id = 0;
  std::u16string text;
  std::vector<MenuTemplateItem> children;
};

// Submenus nest at most this deep; deeper templates are refused.
constexpr int kMaxMenuDepth = 16;

std::vector<BYTE> WriteMenuTemplate(const std::vector<MenuTemplateItem>& items);
// False for bytes that are not a whole template (nothing is read past `size`).
bool ParseMenuTemplate(const void* data, std::size_t size, std::vector<MenuTemplateItem>& items);

}  // namespace platform::ui
