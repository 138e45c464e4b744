// The choices of every yes/no attribute whose group gives it no other list.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CNormalBoolDspF : public CAttrDspFillCreatorBase {
 public:
  static CNormalBoolDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
