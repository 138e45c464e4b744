/*
 * Locks a control's PLC station while the attribute is nonzero and sets it to the default station.
 * At zero the station can be edited again but keeps the value it had, since nothing here restores
 * an earlier one.
 */
#include "project/events/EventPLCReserveChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/events/EventAttributes.h"

CEventPLCReserveChanged* CEventPLCReserveChanged::GetInstance() {
  static CEventPLCReserveChanged instance;
  return &instance;
}

int CEventPLCReserveChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  const int reserved = attribute->ToInt() != 0;
  EventAttributes::SetReadOnly(control, EventNames::kPLCStation, reserved);
  if (reserved) control->SetPLCStation(CDefaultAttributes::GetInstance().GetPLCStation());
  return 1;
}
