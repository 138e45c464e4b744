#include "properties/PermissionUSBPwdDsp.h"

#include "devices/DeviceBase.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/UnicodeEdit.h"
#include "platform/ui/EditControl.h"
#include "project/AttributeBase.h"
#include "project/Project.h"
#include "properties/SystemConfigTable.h"

CPermissionUSBPwdDsp::CPermissionUSBPwdDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent)
    : CStringInputAttrDsp(attribute, rect, id, parent) {
  m_bInConstruction = 1;
  CreateEditor(1);
  m_bInConstruction = 0;
}

CString CPermissionUSBPwdDsp::GetUSBPassword(const CDeviceBase* device) {
  char text[kMaxLength + 1] = {};
  if (device) {
    for (int i = 0; i < kMaxLength; ++i) {
      const WORD word = device->GetSysParam(static_cast<WORD>(kFirstParam + i / 2));
      const char c = static_cast<char>(i % 2 ? word >> 8 : word & 0xFF);
      if (!c) break;
      text[i] = c;
    }
  }
  return CString(text);
}

void CPermissionUSBPwdDsp::GetUSBPassword(const CProject* project, CString& text) {
  text = GetUSBPassword(project ? project->GetDevice() : nullptr);
}

void CPermissionUSBPwdDsp::CreateEditor(int firstTime) {
  if (!m_bInConstruction) CStringInputAttrDsp::CreateEditor(firstTime);
  if (!GetSafeHwnd() || !m_pAttribute || !GetEdit()) return;
  // Set on every layout: the row is made while its base's layout runs, before this one does.
  GetEdit()->SendMessage(EM_LIMITTEXT, kMaxLength, 0);
  GetEdit()->SendMessage(EM_SETPASSWORDCHAR, '*', 0);
  if (GetButton() && GetButton()->GetSafeHwnd()) GetButton()->ShowWindow(SW_HIDE);
  CProject* project = system_config::CurrentProject();
  CString text;
  GetUSBPassword(project, text);
  WriteQuietly(GetEdit(), text);
  // Without a project there are no parameters to show, and the stored text stays.
  if (!project) return;
  m_bNotificationsEnabled = 0;
  m_pAttribute->SetFromText(text);
  m_bNotificationsEnabled = 1;
}

// The text editor would show the password in the clear: the field takes the focus instead.
void CPermissionUSBPwdDsp::Activate() {
  if (GetEdit() && GetEdit()->GetSafeHwnd()) GetEdit()->SetFocus();
}
