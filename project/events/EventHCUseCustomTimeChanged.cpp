/*
 * Ties the visibility of the custom scale label to the changed attribute: zero hides it, while 1
 * or another non-zero number shows it.
 */
#include "project/events/EventHCUseCustomTimeChanged.h"

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

CEventHCUseCustomTimeChanged* CEventHCUseCustomTimeChanged::GetInstance() {
  static CEventHCUseCustomTimeChanged instance;
  return &instance;
}

int CEventHCUseCustomTimeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  EventAttributes::Show(attribute->GetOwnerControl(), EventNames::kCustomScaleLabel, attribute->ToInt() != 0);
  return 1;
}
