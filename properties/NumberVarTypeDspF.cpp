/*
 * Keeps one ordered list of data types and passes it to the shared var_type functions, which fill
 * the combo box and convert between positions, texts and type codes. Filling and listing texts can
 * stop before the hexadecimal types, whereas the conversions use the whole list.
 */
#include "properties/NumberVarTypeDspF.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "properties/VarTypeTable.h"

namespace {

using namespace var_type;

// The two hexadecimal types must stay last, because leaving them out just shortens the count from
// 8 to 6; positions 0 to 5 then mean the same in both lists.
constexpr tagVarType kTypes[CNumberVarTypeDspF::kTypeCount] = {
    kBit, kSignedWord, kUnsignedWord, kSignedDoubleWord, kUnsignedDoubleWord, kFloat, kHexWord, kHexDoubleWord,
};
constexpr tagVarTypeList kList = {kTypes, CNumberVarTypeDspF::kTypeCount};
constexpr int kReadOnlyNumberType = 13;

// A merged attribute without an owner control gets the short list.
bool OffersHex(CAttributeBase* attribute) {
  CControlBase* control = attribute ? attribute->GetOwnerControl() : nullptr;
  return control && control->GetType() == kReadOnlyNumberType;
}

}  // namespace

CNumberVarTypeDspF* CNumberVarTypeDspF::GetInstance() {
  static CNumberVarTypeDspF instance;
  return &instance;
}

int CNumberVarTypeDspF::ToDataTypeCode(int position, int& words) { return var_type::ToDataTypeCode(kList, position, words); }

int CNumberVarTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  return var_type::Fill(kList, OffersHex(attribute) ? kTypeCount : kTypeCountWithoutHex, attribute, window, refill);
}

void CNumberVarTypeDspF::AddTypeTexts(CStringArray& texts, int withHex) {
  var_type::AddTexts(kList, withHex ? kTypeCount : kTypeCountWithoutHex, texts);
}

void CNumberVarTypeDspF::IndexToText(int position, CString& text) { var_type::IndexToText(kList, position, text); }

int CNumberVarTypeDspF::TextToIndex(LPCSTR text) { return var_type::TextToIndex(kList, text); }
