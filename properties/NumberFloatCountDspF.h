// "Float Count" of the number controls: 0 up to the digits left after the integer digits.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CNumberFloatCountDspF : public CAttrDspFillCreatorBase {
 public:
  static CNumberFloatCountDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
