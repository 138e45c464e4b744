// "Dynamic vertical coordinate" of the history curves.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryCurveDynamicVertical : public CAttrDspFillCreatorBase {
 public:
  static CHistoryCurveDynamicVertical* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
