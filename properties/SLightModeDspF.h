// "Light Style" of the shape light.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CSLightModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CSLightModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
