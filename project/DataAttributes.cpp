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
