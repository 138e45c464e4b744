/*
 * Shows one of two project settings by letting the base class lay out the row and then selecting
 * the combo entry whose index equals the system parameter. With no open project, or for another
 * name, entry 0 is selected.
 */
#include "properties/SystemConfigBoolAttrDsp.h"

#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "properties/SystemConfigTable.h"

namespace {
constexpr UINT kDisplayCommError = 7268;
constexpr UINT kScreenSaver = 7269;
}  // namespace

CSystemConfigBoolAttrDsp::CSystemConfigBoolAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id,
                                                   CWnd* parent)
    : CSelectAttrDsp(attribute, rect, id, parent) {
  // A virtual call in a constructor goes no further than this class, so this runs the CreateEditor
  // below, with the construction flag set meanwhile.
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

void CSystemConfigBoolAttrDsp::CreateEditor(int firstTime) {
  CSelectAttrDsp::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute || !GetCombo()) return;
  int value = 0;
  CLanguage& language = CLanguage::GetInstance();
  if (CProject* project = system_config::CurrentProject(); project && m_pAttribute->GetName()) {
    if (language.IsTextOf(m_pAttribute->GetName(), kDisplayCommError))
      value = project->GetSystemParameter(0);
    else if (language.IsTextOf(m_pAttribute->GetName(), kScreenSaver))
      value = project->GetSystemParameter(1);
  }
  // Notifications are off while the code itself makes the selection, so that it does not count as
  // the user's choice.
  m_bNotificationsEnabled = 0;
  GetCombo()->SetCurSel(value);
  m_bNotificationsEnabled = 1;
}
