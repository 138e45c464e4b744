/*
 * Shows the owner control's radius setting when the attribute is nonzero and hides it at zero,
 * without changing the radius itself.
 */
#include "project/events/EventRectRCornerChanged.h"

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

CEventRectRCornerChanged* CEventRectRCornerChanged::GetInstance() {
  static CEventRectRCornerChanged instance;
  return &instance;
}

int CEventRectRCornerChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  EventAttributes::Show(attribute->GetOwnerControl(), EventNames::kRadius, attribute->ToInt() != 0);
  return 1;
}
