/*
 * Builds a control's appearance attributes from one slot table, attaches choice lists to the
 * enumerated ones and converts font sizes of older projects. A new list is created, bound and then
 * given the editor's font defaults; one made without attributes gets only its caption. AfterLoad
 * looks the font size up by slot, so it changes nothing unless that slot is bound.
 */
#include "project/DisplayAttributes.h"

#include <cmath>

#include "project/AttributeBase.h"
#include "datafeatures/GlobalAttributes.h"
#include "project/DefaultAttributes.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"
#include "properties/PenStyleDspF.h"
#include "properties/PenWidthDspF.h"
#include "properties/TextAlignDspF.h"

namespace {

// Rows follow the order of the Slot enum, because attributes are matched by position; moving a row
// here alone would pair a slot with another's id and type.
constexpr CAttrList::tagAttrSlot kDisplayAttributesSlots[CDisplayAttributes::kSlotCount] = {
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
  SetCaptionById(kCaptionId);
  if (!make) return;
  CreateSlotAttributes(kDisplayAttributesSlots, kSlotCount);
  Bind();
  // Must follow creation and binding, since the slots are dereferenced there without a null check.
  TakeEditorDefaults();
  // Font styles are shown only by the classes that draw text.
  for (int slot : {kBold, kItalic, kUnderline}) GetBound(slot)->SetShown(0);
}

// A new control starts with the font the user chose as default in the editor.
void CDisplayAttributes::TakeEditorDefaults() {
  const CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  GetBound(kFontName)->SetInt(CFontNameDspF::GetInstance()->FindFontIndex(defaults.GetFontName()));
  // The attribute holds a list index, so the point size is converted first.
  GetBound(kFontSize)->SetInt(CFontSizeDspF::PointSizeToIndex(defaults.GetFontSize()));
  GetBound(kBold)->SetBool(defaults.IsBold() ? 1 : 0);
  GetBound(kItalic)->SetBool(defaults.IsItalic() ? 1 : 0);
  GetBound(kUnderline)->SetBool(defaults.IsUnderline() ? 1 : 0);
}

void CDisplayAttributes::Bind() {
  SetCaptionById(kCaptionId);
  BindByPosition(kDisplayAttributesSlots, kSlotCount);
  CAttributeBase* slots[kSlotCount];
  GetBoundSlots(slots, kSlotCount);
  const struct {
    int slot;
    CAttrDspFillCreatorBase* filler;
  } fillers[] = {
      {kLineWidth, CPenWidthDspF::GetInstance()}, {kLineStyle, CPenStyleDspF::GetInstance()},
      {kFontSize, CFontSizeDspF::GetInstance()},  {kFontName, CFontNameDspF::GetInstance()},
      {kTextAlign, CTextAlignDspF::GetInstance()},
  };
  for (const auto& bound : fillers) {
    // A slot can be unbound here, so each is tested before use.
    if (slots[bound.slot]) slots[bound.slot]->SetFiller(bound.filler);
  }
  // Each Bind hides the alignment again; a class that shows it must do so afterwards.
  if (slots[kTextAlign]) slots[kTextAlign]->SetShown(0);
}

int CDisplayAttributes::AfterLoad() {
  constexpr double kCurrentSizeListVersion = 221;
  // The small addend absorbs floating-point error in the product: 2.21 gives about 221.0001 and is
  // left alone, while 2.20 gives 220.0001 and is converted.
  if (CGlobalAttributes::GetInstance().GetProjectVersion() * 100 + 0.0001 > kCurrentSizeListVersion) return 1;
  CAttributeBase* size = GetBound(kFontSize);
  if (!size) return 1;
  const double points = CFontSizeDspF::LegacyIndexToPointSize(size->ToInt(), 0);
  size->SetInt(CFontSizeDspF::PointSizeToIndex(static_cast<int>(std::lround(points))));
  return 1;
}
