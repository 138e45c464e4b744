// "COM Port" of every control: the panel's three ports.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CDataLinkTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static CDataLinkTypeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
