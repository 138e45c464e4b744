// "Time Mode" of the alarm controls and "Display Time" of the history list.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CTimeModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CTimeModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
