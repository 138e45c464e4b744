// "Startup Preload" of a screen's page attributes.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CSystemLoadScreenModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CSystemLoadScreenModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
