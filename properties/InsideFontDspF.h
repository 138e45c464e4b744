// "Inside Font" of the number controls and the display key: the heights of the panel's
// built-in digit fonts, or external fonts.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CInsideFontDspF : public CAttrDspFillCreatorBase {
 public:
  static CInsideFontDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
