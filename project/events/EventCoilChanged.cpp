/*
 * When a coil type changes, marks the matching address attribute as octal or not, as the screen
 * reports for that port and coil type. A control's attribute is paired with an address by name; an
 * attribute without a control is looked up through its screen's cloud-cover list and uses port 0.
 */
#include "project/events/EventCoilChanged.h"

#include "project/AttributeBase.h"
#include "project/AttributeInt.h"
#include "project/ControlBase.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScreenBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kMessageBoxType = 38;

// The address attribute that goes with a coil-type attribute of a control.
CAttributeBase* PairedAddress(CControlBase* control, CAttributeBase* coil) {
  using namespace EventNames;
  if (EventAttributes::IsNamed(coil, kWriteCoil)) return EventAttributes::Find(control, kWriteCoilAddress);
  if (EventAttributes::IsNamed(coil, kOutputCoil)) return EventAttributes::Find(control, kOutputCoilAddr);
  // Names other than the write and output coils fall back to the plain coil address.
  return EventAttributes::Find(control, kCoilAddr);
}

void SetOctal(CAttributeBase* address, int octal) {
  // The type test must come before the cast, as only a kTypeInt attribute is treated as a
  // CAttributeInt; a null address is ignored.
  if (address && address->GetType() == CAttributeBase::kTypeInt)
    static_cast<CAttributeInt*>(address)->SetOctal(octal ? 1 : 0);
}
}  // namespace

CEventCoilChanged* CEventCoilChanged::GetInstance() {
  static CEventCoilChanged instance;
  return &instance;
}

int CEventCoilChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  const int coilType = attribute->ToInt();
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) {
    // The cloud-cover page's own list: its PLC is the one on port 0.
    CScreenBase* screen = attribute->GetOwnerScreen();
    if (!screen || !screen->GetCloudCoverAttributes()) return 0;
    SetOctal(EventAttributes::FindInList(screen->GetCloudCoverAttributes(), EventNames::kCoilAddr),
             screen->IsPortOctalCoilType(0, coilType));
    return 1;
  }
  CAttributeBase* address = PairedAddress(control, attribute);
  // Other controls without an address go on and return 1, since SetOctal ignores null.
  if (!address && control->GetType() == kMessageBoxType) return 0;
  CScreenBase* screen = control->GetOwnerScreen();
  SetOctal(address, screen ? screen->IsPortOctalCoilType(control->GetCOMPort(), coilType) : 0);
  return 1;
}
