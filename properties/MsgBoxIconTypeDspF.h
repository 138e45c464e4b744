// "Icon type" of the message box control.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CMsgBoxIconTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static CMsgBoxIconTypeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
