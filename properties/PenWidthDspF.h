// "Line Width" of the Appearance group, in pixels; the stored value is the width less one.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CPenWidthDspF : public CAttrDspFillCreatorBase {
 public:
  static CPenWidthDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
