// "Mode" of the progress bars and the picture slider: the direction of travel.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CProgressBarModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CProgressBarModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
