/*
 * Shows or hides the write register and its address as a pair, following whether the attribute is
 * nonzero. Only their visibility changes; the values stay, so they are there when the settings are
 * shown again.
 */
#include "project/events/EventRegisterDiffAddrChanged.h"

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

CEventRegisterDiffAddrChanged* CEventRegisterDiffAddrChanged::GetInstance() {
  static CEventRegisterDiffAddrChanged instance;
  return &instance;
}

int CEventRegisterDiffAddrChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  const int differs = attribute->ToInt() != 0;
  EventAttributes::Show(attribute->GetOwnerControl(), EventNames::kWriteRegister, differs);
  EventAttributes::Show(attribute->GetOwnerControl(), EventNames::kWriteRegisterAddress, differs);
  return 1;
}
