/*
 * Translates between a position in a type list, its text in the current language, and its data
 * type code and width. The functions take the list as an argument and keep no state, so different
 * selections of rows can share them.
 */
#include "properties/VarTypeTable.h"

#include "foundation/common/Language.h"
#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace var_type {

int ToDataTypeCode(const tagVarTypeList& list, int position, int& words) {
  // For example, a position of -1, or 3 in a list of 3 rows, gives code 3 and a width of 1 word.
  const tagVarType& type = position >= 0 && position < list.count ? list.rows[position] : kSignedWord;
  words = type.words;
  return type.code;
}

int Fill(const tagVarTypeList& list, int offered, CAttributeBase* attribute, CWnd* window, int refill) {
  CComboBox* combo = option_filler::AsComboBox(window);
  if (!combo) return 0;
  const int value = attribute ? attribute->ToInt() : 1;
  // `offered` must not exceed list.count, as the rows are read up to it without another check.
  if (refill) {
    combo->ResetContent();
    for (int i = 0; i < offered; ++i) combo->AddString(CLanguage::GetInstance().LoadText(list.rows[i].textId));
  }
  if (value >= 0 && value < offered) combo->SetCurSel(value);
  return 0;
}

void AddTexts(const tagVarTypeList& list, int offered, CStringArray& texts) {
  for (int i = 0; i < offered && i < list.count; ++i) texts.Add(CLanguage::GetInstance().LoadText(list.rows[i].textId));
}

void IndexToText(const tagVarTypeList& list, int position, CString& text) {
  if (position < 0 || position >= list.count) return;
  CLanguage::GetInstance().LoadString(text, list.rows[position].textId);
}

// Where two rows have the same text, the lower position is returned.
int TextToIndex(const tagVarTypeList& list, LPCSTR text) {
  if (!text) return -1;
  for (int i = 0; i < list.count; ++i) {
    if (CString(CLanguage::GetInstance().LoadText(list.rows[i].textId)).Compare(text) == 0) return i;
  }
  return -1;
}

}  // namespace var_type
