// "Set Value" of the bit button: what a touch does to the coil.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CCoilCommandTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static CCoilCommandTypeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
