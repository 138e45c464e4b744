#include "project/events/EventRectRCornerChanged.h"

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

namespace {
CEventRectRCornerChanged g_instance;
}  // namespace

CEventRectRCornerChanged* CEventRectRCornerChanged::GetInstance() { return &g_instance; }

int CEventRectRCornerChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  EventAttributes::Show(attribute->GetOwnerControl(), EventNames::kRadius, attribute->ToInt() != 0);
  return 1;
}
