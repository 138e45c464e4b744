// The variable types of the custom print variables: the number types without the
// hexadecimal ones, and text.
#pragma once

#include "platform/win/Collections.h"
#include "properties/AttrDspFillCreatorBase.h"

class CPrintDataVarTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static constexpr int kTypeCount = 7;

  static CPrintDataVarTypeDspF* GetInstance();
  // As CNumberVarTypeDspF::ToDataTypeCode, for this list.
  static int ToDataTypeCode(int position, int& words);

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
  virtual void AddTypeTexts(CStringArray& texts);
  virtual void IndexToText(int position, CString& text);
  virtual int TextToIndex(LPCSTR text);
};
