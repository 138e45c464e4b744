/*
 * Switches an editable number between its fixed limits and the register attributes that replace
 * them, so the two groups are not shown together.
 */
#include "project/events/EventDynamicValEnChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

CEventDynamicValEnChanged* CEventDynamicValEnChanged::GetInstance() {
  static CEventDynamicValEnChanged instance;
  return &instance;
}

// Only an editable number checks what is typed against limits.
int CEventDynamicValEnChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  // A missing control or a zero kEditable leaves the visibility of both groups as it was.
  if (!control || !EventAttributes::GetInt(control, EventNames::kEditable)) return 0;
  using namespace EventNames;
  // A hidden switch counts as off: with 1 stored but not shown, the fixed limits appear.
  const int dynamic = attribute->IsShown() && attribute->ToInt() != 0;
  EventAttributes::Show(control, kMax, !dynamic);
  EventAttributes::Show(control, kMin, !dynamic);
  EventAttributes::Show(control, kDynamicValueRegister, dynamic);
  EventAttributes::Show(control, kDynamicMaxAddress, dynamic);
  EventAttributes::Show(control, kDynamicMinAddress, dynamic);
  return 1;
}
