// "Lock" of every control.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

// Fills a list with two lock texts, through one instance shared by its callers.
class CControlLockDspF : public CAttrDspFillCreatorBase {
 public:
  static CControlLockDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
