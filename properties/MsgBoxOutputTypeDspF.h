// "Output type" of the message box control.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CMsgBoxOutputTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static CMsgBoxOutputTypeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
