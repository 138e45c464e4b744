#include "project/events/EventCOMPortChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"

CEventCOMPortChanged* CEventCOMPortChanged::GetInstance() {
  static CEventCOMPortChanged instance;
  return &instance;
}

// A control whose port is hidden talks to no PLC, so its station stays as it is.
int CEventCOMPortChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control || !control->IsCOMPortShown() || !control->GetOwnerScreen()) return 0;
  control->ShowPLCStation(control->GetOwnerScreen()->GetPortStationFlag(control->GetCOMPort()) != 0 ? 1 : 0);
  return 1;
}
