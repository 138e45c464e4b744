#include "project/ScrStyleAttributes.h"

#include "project/AttributeBase.h"
#include "project/events/EventPicChanged.h"

namespace {

constexpr CAttrList::tagAttrSlot kSlots[CScrStyleAttributes::kSlotCount] = {
    {7251, CAttributeBase::kTypeInt},     // "Height"
    {7252, CAttributeBase::kTypeInt},     // "Width"
    {7253, CAttributeBase::kTypeInt},     // "Back Color"
    {7254, CAttributeBase::kTypeString},  // "Back Image"
};

}  // namespace

CScrStyleAttributes::CScrStyleAttributes(CScreenBase* owner, int create) : CScrAttrList(owner, kKindScrStyle) {
  UseBoundTable(m_pSlots, kSlotCount);
  SetCaptionById(kCaptionId);
  if (!create) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  Bind();
}

// The colour and file editors come with the property grid.
void CScrStyleAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindPositions(kSlots, kSlotCount, 1, 1);
  if (m_pSlots[kHeight]) m_pSlots[kHeight]->SetReadOnly(1);
  if (m_pSlots[kWidth]) m_pSlots[kWidth]->SetReadOnly(1);
  if (m_pSlots[kBackImage]) m_pSlots[kBackImage]->SetPostChangeHandler(CEventPicChanged::GetInstance());
}

int CScrStyleAttributes::GetWidth() const { return m_pSlots[kWidth] ? m_pSlots[kWidth]->ToInt() : 0; }
int CScrStyleAttributes::GetHeight() const { return m_pSlots[kHeight] ? m_pSlots[kHeight]->ToInt() : 0; }

void CScrStyleAttributes::SetWidth(int width) {
  if (m_pSlots[kWidth]) m_pSlots[kWidth]->SetInt(width);
}

void CScrStyleAttributes::SetHeight(int height) {
  if (m_pSlots[kHeight]) m_pSlots[kHeight]->SetInt(height);
}

COLORREF CScrStyleAttributes::GetBackColor() const {
  return m_pSlots[kBackColor] ? static_cast<COLORREF>(m_pSlots[kBackColor]->ToInt()) : 0;
}

void CScrStyleAttributes::SetBackColor(COLORREF color) {
  if (m_pSlots[kBackColor]) m_pSlots[kBackColor]->SetInt(static_cast<INT>(color));
}

void CScrStyleAttributes::HideBackColor() {
  if (m_pSlots[kBackColor]) m_pSlots[kBackColor]->SetShown(0);
}

void CScrStyleAttributes::SetBackImage(LPCSTR text) {
  if (m_pSlots[kBackImage]) m_pSlots[kBackImage]->SetString(text);
}
