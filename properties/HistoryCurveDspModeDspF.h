// "Mode" of the history curves: where labels and times go, numbered as the panel numbers them.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryCurveDspModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CHistoryCurveDspModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
