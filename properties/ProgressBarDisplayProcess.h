// "Progress Display" of the progress bars.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CProgressBarDisplayProcess : public CAttrDspFillCreatorBase {
 public:
  static CProgressBarDisplayProcess* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
