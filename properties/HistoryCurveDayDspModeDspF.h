// "Mode" of the day curves, numbered as the panel numbers them.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryCurveDayDspModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CHistoryCurveDayDspModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
