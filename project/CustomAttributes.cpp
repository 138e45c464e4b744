#include "project/CustomAttributes.h"

#include "project/AttributeBase.h"
#include "project/events/EventControlIDChanged.h"
#include "properties/ControlLockDspF.h"
#include "properties/ControlPermissionDspF.h"
#include "properties/ControlTypeDspF.h"

namespace {

constexpr CAttrList::tagAttrSlot kSlots[CCustomAttributes::kSlotCount] = {
    {7011, CAttributeBase::kTypeInt},         // "ID"
    {7012, CAttributeBase::kTypeString},      // "Name"
    {7013, CAttributeBase::kTypeEnum},        // "Type"
    {7014, CAttributeBase::kTypeEnum},        // "Lock"
    {7015, CAttributeBase::kTypeEnum},        // "Ope Permissions"
    {7016, CAttributeBase::kTypeEnum},        // "Dsp Permissions"
    {7018, CAttributeBase::kTypeBytesArray},  // "Display Control"
};

// Shapes, texts, pictures and tables have no permissions of their own.
bool IsShapeType(int type) { return (type >= 1 && type <= 7) || type == 27; }

}  // namespace

CCustomAttributes::CCustomAttributes(CControlBase* owner, int make) : CAttrList(owner, kKindCustom) {
  UseBoundTable(m_pSlots, kSlotCount);
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  GetAttributeAt(kDisplayControl)->SetShown(0);
  Bind();
}

void CCustomAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindNamedAttributes();
  if (m_pSlots[kID]) {
    m_pSlots[kID]->SetReadOnly(1);
    m_pSlots[kID]->SetShown(0);
    m_pSlots[kID]->SetPostChangeHandler(CEventControlIDChanged::GetInstance());
  }
  if (m_pSlots[kName]) m_pSlots[kName]->SetShown(0);
  if (m_pSlots[kType]) {
    m_pSlots[kType]->SetReadOnly(1);
    m_pSlots[kType]->SetFiller(CControlTypeDspF::GetInstance());
  }
  if (m_pSlots[kLock]) {
    m_pSlots[kLock]->SetFiller(CControlLockDspF::GetInstance());
    m_pSlots[kLock]->SetPostChangeHandler(CEventControlIDChanged::GetInstance());
  }
  if (m_pSlots[kOpePermissions]) m_pSlots[kOpePermissions]->SetFiller(CControlPermissionDspF::GetInstance());

  const bool shape = IsShapeType(m_pSlots[kType] ? m_pSlots[kType]->ToInt() : 0);
  if (m_pSlots[kDspPermissions]) m_pSlots[kDspPermissions]->SetShown(shape ? 0 : 1);
  if (m_pSlots[kDisplayControl]) m_pSlots[kDisplayControl]->SetShown(shape ? 0 : 1);
  // What an older file lacks, in the order the group shows it; a new "Display Control"
  // stays shown whatever the type.
  if (!m_pSlots[kOpePermissions]) {
    CAttributeBase* permissions = CreateMissing(kOpePermissions, m_pSlots[kLock]);
    permissions->SetShown(shape ? 0 : 1);
    permissions->SetFiller(CControlPermissionDspF::GetInstance());
  }
  if (!m_pSlots[kDspPermissions]) CreateMissing(kDspPermissions, m_pSlots[kOpePermissions])->SetShown(shape ? 0 : 1);
  if (!m_pSlots[kDisplayControl]) CreateMissing(kDisplayControl, m_pSlots[kDspPermissions]);
}

void CCustomAttributes::BindNamedAttributes() {
  ClearBound();
  ResetIterator();
  while (CAttributeBase* attribute = GetNextAttribute()) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (!attribute->IsNamed(kSlots[slot].nameId)) continue;
      SetBound(slot, attribute);
      break;
    }
  }
}

CAttributeBase* CCustomAttributes::CreateMissing(int slot, CAttributeBase* predecessor) {
  CAttributeBase* attribute = CreateAttribute(GetOwnerControl(), kSlots[slot].type);
  attribute->SetNameById(kSlots[slot].nameId);
  if (!MoveAttribute(attribute, predecessor, 1)) AddAttribute(attribute);
  SetBound(slot, attribute);
  return attribute;
}
