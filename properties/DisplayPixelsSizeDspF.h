// "Display Dot Size" of the QR code.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CDisplayPixelsSizeDspF : public CAttrDspFillCreatorBase {
 public:
  static CDisplayPixelsSizeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
