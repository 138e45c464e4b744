// "Jump Page" of the page button: the names of the pages of the button's project, in order.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CPageChangeDspF : public CAttrDspFillCreatorBase {
 public:
  static CPageChangeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
