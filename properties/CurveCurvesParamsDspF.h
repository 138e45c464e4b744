// "Curve Data" of the trend curves: opens the channel dialog on the owner control's channel
// block and stores the block it builds on OK. OK without a single complete channel keeps
// the stored block; a multiple selection has no owner control and opens nothing.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CCurveCurvesParamsDspF : public CAttrDspFillCreatorBase {
 public:
  static CCurveCurvesParamsDspF* GetInstance();

  // 1 when a new block was stored, else 0.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
