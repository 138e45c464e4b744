/*
 * Shows the reset value attribute of a type 9 control when the changed attribute is non-zero and
 * hides it when it is zero; for other control types it returns 0 and changes nothing.
 */
#include "project/events/EventWButtonResetOverLimitChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kWordButtonType = 9;
}  // namespace

CEventWButtonResetOverLimitChanged* CEventWButtonResetOverLimitChanged::GetInstance() {
  static CEventWButtonResetOverLimitChanged instance;
  return &instance;
}

int CEventWButtonResetOverLimitChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control || control->GetType() != kWordButtonType) return 0;
  EventAttributes::Show(control, EventNames::kResetValue, attribute->ToInt() != 0);
  return 1;
}
