/*
 * Gives a control its four Hide attributes from a slot table whose order must match the Slot enum,
 * since binding goes by position. With make at 0 the constructor sets the caption and leaves
 * creating and binding undone.
 */
#include "project/HideAttributes.h"

#include "project/AttributeBase.h"

namespace {

constexpr CAttrList::tagAttrSlot kSlots[CHideAttributes::kSlotCount] = {
    {7101, CAttributeBase::kTypeBool},  // "Selected"
    {7102, CAttributeBase::kTypeInt},   // "Multi-select"
    {7103, CAttributeBase::kTypeInt},   // "Layers"
    {7104, CAttributeBase::kTypeInt},   // "Group"
};

}  // namespace

CHideAttributes::CHideAttributes(CControlBase* owner, int make) : CAttrList(owner, kKindHide) {
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  Bind();
}

void CHideAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindByPosition(kSlots, kSlotCount);
}
