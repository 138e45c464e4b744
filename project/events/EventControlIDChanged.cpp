/*
 * Overwrites a control's name with one built from its type name and ID, discarding whatever name
 * it had.
 */
#include "project/events/EventControlIDChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"

CEventControlIDChanged* CEventControlIDChanged::GetInstance() {
  static CEventControlIDChanged instance;
  return &instance;
}

int CEventControlIDChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  // Type and ID both come from the owner, so an unowned attribute changes nothing.
  if (!control) return 0;
  CString typeName;
  GetControlTypeName(control->GetType(), typeName);
  CString name;
  name.Format("%s_%d", typeName.GetString(), control->GetID());
  control->SetName(name.GetString());
  return 1;
}
