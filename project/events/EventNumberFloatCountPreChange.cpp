/*
 * Checks a proposed decimal count against the largest count less the integer digits, and answers 1
 * if it fits or 0 if not. The count is read from the value passed in, not from the attribute. With
 * 7 digits at most and 5 before the point, 2 passes and 3 does not.
 */
#include "project/events/EventNumberFloatCountPreChange.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventNumberCountChanged.h"

CEventNumberFloatCountPreChange* CEventNumberFloatCountPreChange::GetInstance() {
  static CEventNumberFloatCountPreChange instance;
  return &instance;
}

int CEventNumberFloatCountPreChange::Execute(CAttributeBase* attribute, const VARIANT& value) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control || !EventAttributes::IsNumberLike(control->GetType())) return 0;
  const int floatCount = EventAttributes::VariantToInt(value);
  const int room = EventAttributes::GetInt(control, EventNames::kMaxCount) -
                   CEventNumberCountChanged::GetIntegerCount(control);
  return floatCount <= room ? 1 : 0;
}
