#include "project/DataAttributes.h"

#include "project/AttributeBase.h"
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
  if (m_pSlots[kCOMPort]) m_pSlots[kCOMPort]->SetFiller(CDataLinkTypeDspF::GetInstance());
  if (m_pSlots[kRegister]) m_pSlots[kRegister]->SetFiller(CCurrentRegisterDspF::GetInstance());
  if (m_pSlots[kCoil]) m_pSlots[kCoil]->SetFiller(CCurrentCoilDspF::GetInstance());
}
