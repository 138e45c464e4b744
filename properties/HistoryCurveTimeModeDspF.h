// "Curve Time Type" of the history curves.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryCurveTimeModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CHistoryCurveTimeModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
