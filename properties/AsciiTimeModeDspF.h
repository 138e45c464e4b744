// "Display Type" of the date-time text. Its list is rebuilt on every fill.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CAsciiTimeModeDspF : public CAttrDspFillCreatorBase {
 public:
  static CAsciiTimeModeDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
