#include "project/DisplayAttributes.h"

#include "project/AttributeBase.h"
#include "project/DefaultAttributes.h"

namespace {

constexpr CAttrList::tagAttrSlot kSlots[CDisplayAttributes::kSlotCount] = {
    {7051, CAttributeBase::kTypeInt},   // "Line Color"
    {7052, CAttributeBase::kTypeEnum},  // "Line Width"
    {7053, CAttributeBase::kTypeEnum},  // "Line Style"
    {7054, CAttributeBase::kTypeEnum},  // "Font Size"
    {7055, CAttributeBase::kTypeEnum},  // "Font Name"
    {7056, CAttributeBase::kTypeBool},  // "Bold"
    {7057, CAttributeBase::kTypeBool},  // "Italic"
    {7058, CAttributeBase::kTypeBool},  // "Underline"
    {7059, CAttributeBase::kTypeInt},   // "Fore Color"
    {7060, CAttributeBase::kTypeInt},   // "Back color"
    {7061, CAttributeBase::kTypeBool},  // "Transparent"
    {7062, CAttributeBase::kTypeInt},   // "Transparent Color"
    {7063, CAttributeBase::kTypeInt},   // "Fill Style"
    {7064, CAttributeBase::kTypeEnum},  // "Text Align"
};

}  // namespace

CDisplayAttributes::CDisplayAttributes(CControlBase* owner, int make) : CAttrList(owner, kKindDisplay) {
  UseBoundTable(m_pSlots, kSlotCount);
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kSlots, kSlotCount);
  Bind();
  TakeEditorDefaults();
  // Font styles are shown only by the classes that draw text.
  for (int slot : {kBold, kItalic, kUnderline}) m_pSlots[slot]->SetShown(0);
}

// A new control starts with the font styles the user chose as defaults in the editor.
void CDisplayAttributes::TakeEditorDefaults() {
  const CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  m_pSlots[kBold]->SetBool(defaults.IsBold() ? 1 : 0);
  m_pSlots[kItalic]->SetBool(defaults.IsItalic() ? 1 : 0);
  m_pSlots[kUnderline]->SetBool(defaults.IsUnderline() ? 1 : 0);
}

void CDisplayAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindByPosition(kSlots, kSlotCount);
  if (m_pSlots[kTextAlign]) m_pSlots[kTextAlign]->SetShown(0);
}
