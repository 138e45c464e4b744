// "Zoom Rate" of the trend and history curves. The stored value is the position in the list;
// the curves and the compiler turn it into the factor with IndexToRate.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryCurveDspZoomRateDspF : public CAttrDspFillCreatorBase {
 public:
  static constexpr int kRateCount = 5;

  static CHistoryCurveDspZoomRateDspF* GetInstance();
  // 1 for any index outside the list.
  static int IndexToRate(int index);

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
