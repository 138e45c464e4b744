/*
 * Builds the list of a screen's size, background colour and background picture, and gives typed
 * access to it. One table describes the attributes: the constructor creates them from it, and Bind
 * ties each to its slot and sets its editor, change handler or read-only state. The getters and
 * setters go through those slots, so with an empty slot they return 0 or do nothing.
 */
#include "project/ScrStyleAttributes.h"

#include "project/AttributeBase.h"
#include "project/events/EventPicChanged.h"
#include "properties/AttrDspCreators.h"

namespace {

// Row order must match the Slot enum, because a row's index is its slot: row 2 is kBackColor.
constexpr CAttrList::tagAttrSlot kScrStyleAttributesSlots[CScrStyleAttributes::kSlotCount] = {
    {7251, CAttributeBase::kTypeInt},     // "Height"
    {7252, CAttributeBase::kTypeInt},     // "Width"
    {7253, CAttributeBase::kTypeInt},     // "Back Color"
    {7254, CAttributeBase::kTypeString},  // "Back Image"
};

}  // namespace

CScrStyleAttributes::CScrStyleAttributes(CScreenBase* owner, int create) : CScrAttrList(owner, kKindScrStyle) {
  SetCaptionById(kCaptionId);
  // Without create only the caption is set, and Bind has to run once the list has its attributes.
  if (!create) return;
  CreateSlotAttributes(kScrStyleAttributesSlots, kSlotCount);
  Bind();
}

void CScrStyleAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindPositions(kScrStyleAttributesSlots, kSlotCount, 1, 1);
  if (GetBound(kHeight)) GetBound(kHeight)->SetReadOnly(1);
  if (GetBound(kWidth)) GetBound(kWidth)->SetReadOnly(1);
  if (GetBound(kBackImage)) GetBound(kBackImage)->SetPostChangeHandler(CEventPicChanged::GetInstance());
  if (GetBound(kBackColor)) GetBound(kBackColor)->SetEditorCreator(CAttrDspColorCreator::GetInstance());
  if (GetBound(kBackImage)) GetBound(kBackImage)->SetEditorCreator(CAttrDspFileCreator::GetInstance());
}

int CScrStyleAttributes::GetWidth() const { return GetBound(kWidth) ? GetBound(kWidth)->ToInt() : 0; }
int CScrStyleAttributes::GetHeight() const { return GetBound(kHeight) ? GetBound(kHeight)->ToInt() : 0; }

void CScrStyleAttributes::SetWidth(int width) {
  if (GetBound(kWidth)) GetBound(kWidth)->SetInt(width);
}

void CScrStyleAttributes::SetHeight(int height) {
  if (GetBound(kHeight)) GetBound(kHeight)->SetInt(height);
}

// An empty slot gives 0, which is also black, so a caller cannot tell the two apart.
COLORREF CScrStyleAttributes::GetBackColor() const {
  return GetBound(kBackColor) ? static_cast<COLORREF>(GetBound(kBackColor)->ToInt()) : 0;
}

void CScrStyleAttributes::SetBackColor(COLORREF color) {
  if (GetBound(kBackColor)) GetBound(kBackColor)->SetInt(static_cast<INT>(color));
}

void CScrStyleAttributes::HideBackColor() {
  if (GetBound(kBackColor)) GetBound(kBackColor)->SetShown(0);
}

void CScrStyleAttributes::SetBackImage(LPCSTR text) {
  if (GetBound(kBackImage)) GetBound(kBackImage)->SetString(text);
}
