// "Inside Font" of the date-time text while it shows ASCII: the panel's one built-in ASCII font
// or external fonts.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CInsideFontASCDspF : public CAttrDspFillCreatorBase {
 public:
  static CInsideFontASCDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
