// "Display Align" of the number controls and the display key.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CInsideCtrlLayoutDspF : public CAttrDspFillCreatorBase {
 public:
  static CInsideCtrlLayoutDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
