/*
 * Creates the position and size attributes from a slot table and connects them to the handlers
 * that run after a change. Binding goes by position, so the table must keep the order of the Slot
 * enum.
 */
#include "project/LayoutAttributes.h"

#include "project/AttributeBase.h"
#include "project/events/EventControlSizeChanged.h"
#include "project/events/EventControlStPointChanged.h"

namespace {

constexpr CAttrList::tagAttrSlot kLayoutAttributesSlots[CLayoutAttributes::kSlotCount] = {
    {7111, CAttributeBase::kTypeInt},  // "X"
    {7112, CAttributeBase::kTypeInt},  // "Y"
    {7113, CAttributeBase::kTypeInt},  // "Width"
    {7114, CAttributeBase::kTypeInt},  // "Height"
};

}  // namespace

CLayoutAttributes::CLayoutAttributes(CControlBase* owner, int make) : CAttrList(owner, kKindLayout) {
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kLayoutAttributesSlots, kSlotCount);
  Bind();
}

void CLayoutAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindByPosition(kLayoutAttributesSlots, kSlotCount);
  CAttributeBase* bound[kSlotCount];
  // The handlers are attached here rather than in the constructor, so a later Bind attaches them
  // too; a slot without an attribute is null and is passed over.
  GetBoundSlots(bound, kSlotCount);
  for (int slot : {kX, kY}) {
    if (bound[slot]) bound[slot]->SetPostChangeHandler(CEventControlStPointChanged::GetInstance());
  }
  for (int slot : {kWidth, kHeight}) {
    if (bound[slot]) bound[slot]->SetPostChangeHandler(CEventControlSizeChanged::GetInstance());
  }
}
