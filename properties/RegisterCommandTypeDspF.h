// "Set Register" of the page button and "Set Value" of the word button.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CRegisterCommandTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static CRegisterCommandTypeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
