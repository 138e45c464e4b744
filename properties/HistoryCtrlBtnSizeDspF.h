// "Control Button Size" of the history curves and the history list. The list cannot hide its
// buttons; the curves can.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryCtrlBtnSizeDspF : public CAttrDspFillCreatorBase {
 public:
  static CHistoryCtrlBtnSizeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
