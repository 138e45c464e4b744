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

constexpr CAttrList::tagAttrSlot kSlots[CDataAttributes::kSlotCount] = {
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
  UseBoundTable(m_pSlots, kSlotCount);
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  Bind();
}

void CDataAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindByPosition(kSlots, kSlotCount);
  if (m_pSlots[kCOMPort]) {
    m_pSlots[kCOMPort]->SetFiller(CDataLinkTypeDspF::GetInstance());
    m_pSlots[kCOMPort]->SetPostChangeHandler(CEventCOMPortChanged::GetInstance());
  }
  if (m_pSlots[kReservedStation]) m_pSlots[kReservedStation]->SetPostChangeHandler(CEventPLCReserveChanged::GetInstance());
  if (m_pSlots[kRegister]) m_pSlots[kRegister]->SetFiller(CCurrentRegisterDspF::GetInstance());
  if (m_pSlots[kCoil]) {
    m_pSlots[kCoil]->SetFiller(CCurrentCoilDspF::GetInstance());
    m_pSlots[kCoil]->SetPostChangeHandler(CEventCoilChanged::GetInstance());
  }
  FollowOctalCoils();
}

// Some PLCs number a coil type's addresses in octal; the address is then shown and typed so.
void CDataAttributes::FollowOctalCoils() {
  CAttributeBase* coil = m_pSlots[kCoil];
  CAttributeBase* address = m_pSlots[kCoilAddr];
  if (!coil || !address || !address->GetOwnerControl() || address->GetType() != CAttributeBase::kTypeInt) return;
  CScreenBase* screen = address->GetOwnerControl()->GetOwnerScreen();
  const int port = m_pSlots[kCOMPort] ? m_pSlots[kCOMPort]->ToInt() : 0;
  const int octal = screen && screen->IsPortOctalCoilType(port, coil->ToInt()) ? 1 : 0;
  static_cast<CAttributeInt*>(address)->SetOctal(octal);
}
