// Choosing an entry of a table cell's drop-down list as a person does: the list opens on the
// cell, the entry is chosen, the table hears of it and tells the dialog.
#pragma once

#include <string>

#include "foundation/gui/GUIEXCtrlList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Message.h"

namespace properties_test {

// False when the cell's list does not offer the text.
inline bool ChooseInCellList(COM_GUI_EX::CGUIEXCtrlList& table, int row, int column, const std::string& text) {
  table.EditCell(row, column);
  CComboBox& list = table.GetComboBox();
  const int index = list.FindStringExact(-1, text.c_str());
  if (index < 0) return false;
  list.SetCurSel(index);
  table.SendMessage(WM_COMMAND, MAKEWPARAM(COM_GUI_EX::CGUIEXCtrlList::kComboId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  platform::ui::PumpMessages();
  return true;
}

}  // namespace properties_test
