#include "project/DataAttributes.h"

#include "project/AttributeBase.h"
#include "project/AttributeInt.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "project/events/EventCOMPortChanged.h"
#include "project/events/EventCoilChanged.h"
#include "project/events/EventPLCReserveChanged.h"
#include "properties/CurrentCoilDspF.h"
#include "properties/CurrentRegisterDspF.h"
#include "properties/DataLinkTypeDspF.h"

namespace {

constexpr CAttrList::tagAttrSlot kDataAttributesSlots[CDataAttributes::kSlotCount] = {
    {7030, CAttributeBase::kTypeEnum},  // "COM Port"
    {7022, CAttributeBase::kTypeBool},  // "Reserved Station"
    {7023, CAttributeBase::kTypeInt},   // "PLC Station"
    {7024, CAttributeBase::kTypeEnum},  // "Register"
    {7025, CAttributeBase::kTypeInt},   // "Register Addr"
    {7027, CAttributeBase::kTypeEnum},  // "Coil"
    {7028, CAttributeBase::kTypeInt},   // "Coil Addr"
};

}  // namespace

CDataAttributes::CDataAttributes(CControlBase* owner, int make) : CAttrList(owner, kKindData) {
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kDataAttributesSlots, kSlotCount);
  Bind();
  TakeProjectDefaults(owner ? owner->GetOwnerScreen() : nullptr);
}

// A new control on a screen talks to the project's default port and station, on the register
// and coil types that port's PLC proposes: a control just inserted then has an address its PLC
// accepts.
void CDataAttributes::TakeProjectDefaults(CScreenBase* screen) {
  if (!screen) return;
  CAttributeBase* bound[kSlotCount];
  GetBoundSlots(bound, kSlotCount);
  const int port = screen->GetSysParam16();
  if (bound[kCOMPort]) {
    CEventCOMPortChanged* handler = CEventCOMPortChanged::GetInstance();
    handler->SetEnabled(0);
    bound[kCOMPort]->SetInt(port);
    handler->SetEnabled(1);
  }
  if (bound[kPLCStation]) bound[kPLCStation]->SetInt(screen->GetSysParam17());
  if (bound[kRegister]) bound[kRegister]->SetInt(screen->GetPortDefaultRegisterType(port));
  if (bound[kCoil]) bound[kCoil]->SetInt(screen->GetPortPLCValue(port));
}

void CDataAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindByPosition(kDataAttributesSlots, kSlotCount);
  CAttributeBase* bound[kSlotCount];
  GetBoundSlots(bound, kSlotCount);
  if (bound[kCOMPort]) {
    bound[kCOMPort]->SetFiller(CDataLinkTypeDspF::GetInstance());
    bound[kCOMPort]->SetPostChangeHandler(CEventCOMPortChanged::GetInstance());
  }
  if (bound[kReservedStation]) bound[kReservedStation]->SetPostChangeHandler(CEventPLCReserveChanged::GetInstance());
  if (bound[kRegister]) bound[kRegister]->SetFiller(CCurrentRegisterDspF::GetInstance());
  if (bound[kCoil]) {
    bound[kCoil]->SetFiller(CCurrentCoilDspF::GetInstance());
    bound[kCoil]->SetPostChangeHandler(CEventCoilChanged::GetInstance());
  }
  FollowOctalCoils();
}

// Some PLCs number a coil type's addresses in octal; the address is then shown and typed so.
void CDataAttributes::FollowOctalCoils() {
  CAttributeBase* coil = GetBound(kCoil);
  CAttributeBase* address = GetBound(kCoilAddr);
  if (!coil || !address || !address->GetOwnerControl() || address->GetType() != CAttributeBase::kTypeInt) return;
  CScreenBase* screen = address->GetOwnerControl()->GetOwnerScreen();
  const int port = GetBound(kCOMPort) ? GetBound(kCOMPort)->ToInt() : 0;
  const int octal = screen && screen->IsPortOctalCoilType(port, coil->ToInt()) ? 1 : 0;
  static_cast<CAttributeInt*>(address)->SetOctal(octal);
}
