// "Ope Permissions" of every control: none, or one of the six system permission levels.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CControlPermissionDspF : public CAttrDspFillCreatorBase {
 public:
  static CControlPermissionDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
