// "Horizontal Params" and "Vertical Params" of the trend curves: opens the axis dialog on the
// owner control's record of that axis and stores it on OK. A multiple selection has no
// owner control and opens nothing.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CCurveCoordParamsValueDspF : public CAttrDspFillCreatorBase {
 public:
  static constexpr unsigned kHorizontalName = 7702;

  static CCurveCoordParamsValueDspF* GetInstance();

  // 1 when the dialog was confirmed, else 0.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
