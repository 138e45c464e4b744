// "Display Status" of a page's cloud cover: the states its address can show, two for a
// coil and six for a register.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CScrHMICloudStatusDspF : public CAttrDspFillCreatorBase {
 public:
  static CScrHMICloudStatusDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
  // 6 when the page's cloud cover reads a register, 2 for a coil; 0 without a cover.
  static int StatusCount(CAttributeBase* attribute);
};
