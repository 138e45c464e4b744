// "Jump Type" of the page button.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CChangePageTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static CChangePageTypeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
