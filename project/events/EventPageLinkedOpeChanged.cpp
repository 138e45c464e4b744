/*
 * Matches the visible settings of a control to its chosen operation: 1 shows the register group, 2
 * the coil group, and another value hides both. Port and station serve both operations, so they
 * appear with either one.
 */
#include "project/events/EventPageLinkedOpeChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kRegisterOperation = 1;
constexpr int kCoilOperation = 2;
constexpr int kNoLimit = 2;

using namespace EventNames;
// ShowAll gets the length of these tables as a plain number, so a change in their size must be
// repeated in the calls in Execute.
const tagEventName* const kRegisterSettings[] = {&kRegister, &kRegisterAddr, &kVarType, &kSetRegister, &kOperateValue};
const tagEventName* const kCoilSettings[] = {&kSetCoil, &kCoil, &kCoilAddr};

void ShowAll(CControlBase* control, const tagEventName* const* names, int count, int shown) {
  for (int i = 0; i < count; ++i) EventAttributes::Show(control, *names[i], shown);
}

void ShowLimit(CControlBase* control, int shown) {
  EventAttributes::Show(control, kLimitMax, shown);
  EventAttributes::Show(control, kLimitMin, shown);
}
}  // namespace

CEventPageLinkedOpeChanged* CEventPageLinkedOpeChanged::GetInstance() {
  static CEventPageLinkedOpeChanged instance;
  return &instance;
}

// A page button may also write a register or a coil as it jumps.
int CEventPageLinkedOpeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  const int operation = attribute->ToInt();
  const int registers = operation == kRegisterOperation;
  const int coils = operation == kCoilOperation;
  const int any = registers || coils;
  // The port needs a second condition: the control must also allow a choice of port.
  control->ShowCOMPort(any && control->CanChoosePort() ? 1 : 0);
  control->ShowPLCStation(any);
  ShowAll(control, kRegisterSettings, 5, registers);
  // The limits depend on two settings: they are hidden for a coil, and also for a register whose
  // kSetRegister value is 2.
  ShowLimit(control, registers && EventAttributes::GetInt(control, kSetRegister) != kNoLimit);
  ShowAll(control, kCoilSettings, 3, coils);
  return 1;
}
