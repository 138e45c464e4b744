/*
 * Ties the shared var_type routines to one fixed list of variable types. Filling, text conversion
 * and code conversion all use kList, so a position means the same type in each of them.
 */
#include "properties/PrintDataVarTypeDspF.h"

#include "properties/VarTypeTable.h"

namespace {

using namespace var_type;

// The index is the position: 0 is kBit, 6 is kString. An eighth type does not compile until
// kTypeCount is raised.
constexpr tagVarType kTypes[CPrintDataVarTypeDspF::kTypeCount] = {
    kBit, kSignedWord, kUnsignedWord, kSignedDoubleWord, kUnsignedDoubleWord, kFloat, kString,
};
constexpr tagVarTypeList kList = {kTypes, CPrintDataVarTypeDspF::kTypeCount};

}  // namespace

CPrintDataVarTypeDspF* CPrintDataVarTypeDspF::GetInstance() {
  static CPrintDataVarTypeDspF instance;
  return &instance;
}

int CPrintDataVarTypeDspF::ToDataTypeCode(int position, int& words) { return var_type::ToDataTypeCode(kList, position, words); }

int CPrintDataVarTypeDspF::Fill(CAttributeBase* attribute, CWnd* window, int refill) {
  return var_type::Fill(kList, kTypeCount, attribute, window, refill);
}

void CPrintDataVarTypeDspF::AddTypeTexts(CStringArray& texts) { var_type::AddTexts(kList, kTypeCount, texts); }

void CPrintDataVarTypeDspF::IndexToText(int position, CString& text) { var_type::IndexToText(kList, position, text); }

int CPrintDataVarTypeDspF::TextToIndex(LPCSTR text) { return var_type::TextToIndex(kList, text); }
