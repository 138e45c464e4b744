// "Var Type" of the controls that read or write a register: the data type of the value. Only
// a read-only number display offers the two hexadecimal types.
#pragma once

#include "platform/win/Collections.h"
#include "properties/AttrDspFillCreatorBase.h"

class CNumberVarTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static constexpr int kTypeCount = 8;
  static constexpr int kTypeCountWithoutHex = 6;

  static CNumberVarTypeDspF* GetInstance();
  // The package's data type code of a position; `words` gets the value's width in words
  // (always written). A position outside the list is a signed word.
  static int ToDataTypeCode(int position, int& words);

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
  virtual void AddTypeTexts(CStringArray& texts, int withHex);
  // `text` is left as it is for a position outside the list.
  virtual void IndexToText(int position, CString& text);
  // Exact comparison in the current language; -1 when no position has the text.
  virtual int TextToIndex(LPCSTR text);
};
