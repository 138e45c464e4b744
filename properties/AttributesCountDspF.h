// "Curve Size" of the trend, history and day curves: how many curves the control draws.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CAttributesCountDspF : public CAttrDspFillCreatorBase {
 public:
  static CAttributesCountDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
