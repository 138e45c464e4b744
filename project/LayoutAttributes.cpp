#include "project/LayoutAttributes.h"

#include "project/AttributeBase.h"
#include "project/events/EventControlSizeChanged.h"
#include "project/events/EventControlStPointChanged.h"

namespace {

constexpr CAttrList::tagAttrSlot kSlots[CLayoutAttributes::kSlotCount] = {
    {7111, CAttributeBase::kTypeInt},  // "X"
    {7112, CAttributeBase::kTypeInt},  // "Y"
    {7113, CAttributeBase::kTypeInt},  // "Width"
    {7114, CAttributeBase::kTypeInt},  // "Height"
};

}  // namespace

CLayoutAttributes::CLayoutAttributes(CControlBase* owner, int make) : CAttrList(owner, kKindLayout) {
  UseBoundTable(m_pSlots, kSlotCount);
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  Bind();
}

void CLayoutAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindByPosition(kSlots, kSlotCount);
  for (int slot : {kX, kY}) {
    if (m_pSlots[slot]) m_pSlots[slot]->SetPostChangeHandler(CEventControlStPointChanged::GetInstance());
  }
  for (int slot : {kWidth, kHeight}) {
    if (m_pSlots[slot]) m_pSlots[slot]->SetPostChangeHandler(CEventControlSizeChanged::GetInstance());
  }
}
