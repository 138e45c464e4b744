// "Set Coil" of the page button, which cannot keep a coil pressed.
#pragma once

#include "properties/CoilCommandTypeDspF.h"

class CCoilCommandTypeDspF4Page : public CCoilCommandTypeDspF {
 public:
  static CCoilCommandTypeDspF4Page* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
