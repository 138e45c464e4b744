/*
 * Shows the register pair or the coil pair of a message box's output, hiding the other, according
 * to the changed attribute.
 */
#include "project/events/EventMsgBoxTargetTypeChanged.h"

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

CEventMsgBoxTargetTypeChanged* CEventMsgBoxTargetTypeChanged::GetInstance() {
  static CEventMsgBoxTargetTypeChanged instance;
  return &instance;
}

int CEventMsgBoxTargetTypeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  // Zero means register; 1 or another non-zero number means coil, so exactly one pair is asked
  // for.
  const int toRegister = attribute->ToInt() == 0;
  using namespace EventNames;
  CControlBase* control = attribute->GetOwnerControl();
  EventAttributes::Show(control, kOutputRegister, toRegister);
  EventAttributes::Show(control, kOutputRegisterAddr, toRegister);
  EventAttributes::Show(control, kOutputCoil, !toRegister);
  EventAttributes::Show(control, kOutputCoilAddr, !toRegister);
  return 1;
}
