/*
 * Adapts the integer row to a level's password: it limits and masks the field, then joins two
 * system parameters into the number written there. The level comes from the attribute's name.
 */
#include "properties/PermissionPwdDsp.h"

#include <cstring>

#include "foundation/gui/OctOrDecEdit.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/RichEdit.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "properties/SystemConfigTable.h"

CPermissionPwdDsp::CPermissionPwdDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CIntegerInputAttrDsp(attribute, rect, id, parent) {
  // The flag makes CreateEditor skip the base layout here and only set up the field.
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

int CPermissionPwdDsp::LevelPassword(const CProject* project, int level) {
  if (!project || level < 1 || level > 6) return 0;
  // Masking drops sign bits that would spoil the join: halves 24910 and 188 give 188 * 65536 +
  // 24910 = 12345678.
  const auto low = static_cast<unsigned>(project->GetSystemParameter(2 * level + 30)) & 0xFFFF;
  const auto high = static_cast<unsigned>(project->GetSystemParameter(2 * level + 31)) & 0xFFFF;
  return static_cast<int>(low | (high << 16));
}

void CPermissionPwdDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CIntegerInputAttrDsp::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute || !GetEdit()) return;
  // Set on every layout: the row is made while its base's layout runs, before this one does.
  GetEdit()->SendMessage(EM_EXLIMITTEXT, 0, kMaxDigits);
  GetEdit()->SendMessage(EM_SETPASSWORDCHAR, '*', 0);
  LPCSTR name = m_pAttribute->GetName();
  const std::size_t length = name ? std::strlen(name) : 0;
  // Only the last character counts: a name ending in "3" reads parameters 36 and 37, and an ending
  // outside 1 to 6 shows 0.
  const int level = length ? name[length - 1] - '0' : 0;
  CString text;
  text.Format("%d", LevelPassword(system_config::CurrentProject(), level));
  WriteQuietly(GetEdit(), text);
}
