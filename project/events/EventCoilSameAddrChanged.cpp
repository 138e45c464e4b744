/*
 * Shows or hides a control's write coil and its address together, depending on whether the changed
 * attribute's number is zero.
 */
#include "project/events/EventCoilSameAddrChanged.h"

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

CEventCoilSameAddrChanged* CEventCoilSameAddrChanged::GetInstance() {
  static CEventCoilSameAddrChanged instance;
  return &instance;
}

int CEventCoilSameAddrChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  // The attribute's own number decides, since the passed value is ignored.
  const int differs = attribute->ToInt() != 0;
  EventAttributes::Show(attribute->GetOwnerControl(), EventNames::kWriteCoil, differs);
  EventAttributes::Show(attribute->GetOwnerControl(), EventNames::kWriteCoilAddress, differs);
  return 1;
}
