/*
 * Writes a project number into the row's edit after the base class has laid it out. The page's own
 * number comes from the current screen index, and other settings come from the system parameter
 * their name maps to. Without a project or a known name the row shows 0.
 */
#include "properties/SystemConfigIntAttrDsp.h"

#include "foundation/common/Language.h"
#include "foundation/gui/OctOrDecEdit.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "properties/SystemConfigTable.h"

CSystemConfigIntAttrDsp::CSystemConfigIntAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CIntegerInputAttrDsp(attribute, rect, id, parent) {
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

void CSystemConfigIntAttrDsp::CreateEditor(int firstTime) {
  CIntegerInputAttrDsp::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute || !GetEdit()) return;
  int value = 0;
  if (CProject* project = system_config::CurrentProject()) {
    LPCSTR name = m_pAttribute->GetName();
    if (name && CLanguage::GetInstance().IsTextOf(name, kPageIdName)) {
      // The index counts from 0 and the row from 1, so the first screen shows as 1.
      value = project->GetCurrentScreenIndex() + 1;
    } else if (const int parameter = system_config::ParameterOf(*m_pAttribute); parameter >= 0) {
      value = project->GetSystemParameter(parameter);
    }
  }
  CString text;
  text.Format("%d", value);
  WriteQuietly(GetEdit(), text);
}
