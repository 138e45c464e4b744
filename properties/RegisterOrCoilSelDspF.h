// "Data type" of a screen's cloud-cover list.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CRegisterOrCoilSelDspF : public CAttrDspFillCreatorBase {
 public:
  static CRegisterOrCoilSelDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
