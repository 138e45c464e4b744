// "Line Style" of the Appearance group.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CPenStyleDspF : public CAttrDspFillCreatorBase {
 public:
  static CPenStyleDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
