// "Concurrency" of the page button: what it writes as it changes the page.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CPageChangeLinkedOpeDspF : public CAttrDspFillCreatorBase {
 public:
  static CPageChangeLinkedOpeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
