/*
 * Shows an alarm bar's kRemovedHide attribute when the changed attribute reads 0 and hides it
 * otherwise; for other control types it does nothing and returns 0.
 */
#include "project/events/EventAlarmInvalidChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kAlarmBarType = 21;
}  // namespace

CEventAlarmInvalidChanged* CEventAlarmInvalidChanged::GetInstance() {
  static CEventAlarmInvalidChanged instance;
  return &instance;
}

int CEventAlarmInvalidChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control || control->GetType() != kAlarmBarType) return 0;
  // The state is read from the attribute itself, as the value argument is unused.
  EventAttributes::Show(control, EventNames::kRemovedHide, attribute->ToInt() == 0);
  return 1;
}
