// "Type" of every control (read-only): the names of the control types in type order.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CControlTypeDspF : public CAttrDspFillCreatorBase {
 public:
  static CControlTypeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
