// "Display" of the panels, the limit bar and the number controls: which limit state shows.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CProgressBarLMStatusDspF : public CAttrDspFillCreatorBase {
 public:
  static CProgressBarLMStatusDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
