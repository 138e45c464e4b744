// "Display Mode" of the number controls: the radix of the shown value.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CNumberShowTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static CNumberShowTypeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
