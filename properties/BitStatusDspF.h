// "Display Status" of the bit button and the lights: the state shown in the editor.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CBitStatusDspF : public CAttrDspFillCreatorBase {
 public:
  static CBitStatusDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
