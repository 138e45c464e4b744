// "Alarm display mode" of the alarm controls.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CAlarmBarDspModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CAlarmBarDspModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
