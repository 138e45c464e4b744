#include "properties/NumberVarTypeDspF.h"

#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

struct tagVarType {
  UINT textId;
  int code;
  int words;
};

constexpr tagVarType kTypes[CNumberVarTypeDspF::kTypeCount] = {
    {6601, 0, 1},  // "Bit"
    {6602, 3, 1},  // "Signed Word"
    {6603, 4, 1},  // "Unsigned Word"
    {6604, 5, 2},  // "Signed Double Word"
    {6605, 6, 2},  // "Unsigned Double Word"
    {6606, 7, 2},  // "Float "
    {6608, 9, 1},  // "Hex Word"
    {6609, 10, 2}, // "Hex Double Word"
};
constexpr tagVarType kOutside = {0, 3, 1};
constexpr int kReadOnlyNumberType = 13;

bool OffersHex(CAttributeBase* attribute) {
  CControlBase* control = attribute ? attribute->GetOwnerControl() : nullptr;
  return control && control->GetType() == kReadOnlyNumberType;
}

}  // namespace

CNumberVarTypeDspF* CNumberVarTypeDspF::GetInstance() {
  static CNumberVarTypeDspF instance;
  return &instance;
}

int CNumberVarTypeDspF::ToDataTypeCode(int position, int& words) {
  const tagVarType& type = position >= 0 && position < kTypeCount ? kTypes[position] : kOutside;
  words = type.words;
  return type.code;
}

int CNumberVarTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  CComboBox* combo = option_filler::AsComboBox(window);
  if (!combo) return 0;
  const int value = attribute ? attribute->ToInt() : 1;
  const int count = OffersHex(attribute) ? kTypeCount : kTypeCountWithoutHex;
  if (refill) {
    combo->ResetContent();
    for (int i = 0; i < count; ++i) combo->AddString(CLanguage::GetInstance().LoadText(kTypes[i].textId));
  }
  if (value >= 0 && value < count) combo->SetCurSel(value);
  return 0;
}

void CNumberVarTypeDspF::AddTypeTexts(CStringArray& texts, int withHex) {
  const int count = withHex ? kTypeCount : kTypeCountWithoutHex;
  for (int i = 0; i < count; ++i) texts.Add(CLanguage::GetInstance().LoadText(kTypes[i].textId));
}

void CNumberVarTypeDspF::IndexToText(int position, CString& text) {
  if (position < 0 || position >= kTypeCount) return;
  CLanguage::GetInstance().LoadString(text, kTypes[position].textId);
}

int CNumberVarTypeDspF::TextToIndex(LPCSTR text) {
  if (!text) return -1;
  for (int i = 0; i < kTypeCount; ++i) {
    if (CString(CLanguage::GetInstance().LoadText(kTypes[i].textId)).Compare(text) == 0) return i;
  }
  return -1;
}
