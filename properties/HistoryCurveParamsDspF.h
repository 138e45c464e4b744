// "Curve Data" of the history curves and one-day curves controls: the channels dialog on the
// control's block (with the dynamic axis registers for a history curves control whose
// vertical axis is dynamic); the new block is stored on OK when it names at least one
// channel. Only a single control is edited.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryCurveParamsDspF : public CAttrDspFillCreatorBase {
 public:
  static CHistoryCurveParamsDspF* GetInstance();

  // 1 when the dialog was confirmed, else 0 (also for another control or a multiple
  // selection).
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
