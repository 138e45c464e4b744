#include "properties/PrintDataVarTypeDspF.h"

#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

struct tagVarType {
  UINT textId;
  int code;
  int words;
};

constexpr tagVarType kTypes[CPrintDataVarTypeDspF::kTypeCount] = {
    {6601, 0, 1},  // "Bit"
    {6602, 3, 1},  // "Signed Word"
    {6603, 4, 1},  // "Unsigned Word"
    {6604, 5, 2},  // "Signed Double Word"
    {6605, 6, 2},  // "Unsigned Double Word"
    {6606, 7, 2},  // "Float "
    {6607, 8, 4},  // "String"
};
constexpr tagVarType kOutside = {0, 3, 1};

}  // namespace

CPrintDataVarTypeDspF* CPrintDataVarTypeDspF::GetInstance() {
  static CPrintDataVarTypeDspF instance;
  return &instance;
}

int CPrintDataVarTypeDspF::ToDataTypeCode(int position, int& words) {
  const tagVarType& type = position >= 0 && position < kTypeCount ? kTypes[position] : kOutside;
  words = type.words;
  return type.code;
}

int CPrintDataVarTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  CComboBox* combo = option_filler::AsComboBox(window);
  if (!combo) return 0;
  const int value = attribute ? attribute->ToInt() : 1;
  if (refill) {
    combo->ResetContent();
    for (const tagVarType& type : kTypes) combo->AddString(CLanguage::GetInstance().LoadText(type.textId));
  }
  if (value >= 0 && value < kTypeCount) combo->SetCurSel(value);
  return 0;
}

void CPrintDataVarTypeDspF::AddTypeTexts(CStringArray& texts) {
  for (const tagVarType& type : kTypes) texts.Add(CLanguage::GetInstance().LoadText(type.textId));
}

void CPrintDataVarTypeDspF::IndexToText(int position, CString& text) {
  if (position < 0 || position >= kTypeCount) return;
  CLanguage::GetInstance().LoadString(text, kTypes[position].textId);
}

int CPrintDataVarTypeDspF::TextToIndex(LPCSTR text) {
  if (!text) return -1;
  for (int i = 0; i < kTypeCount; ++i) {
    if (CString(CLanguage::GetInstance().LoadText(kTypes[i].textId)).Compare(text) == 0) return i;
  }
  return -1;
}
