// "Edit UI Type" of a screen's page attributes.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CSystemEditUILangDspF : public CAttrDspFillCreatorBase {
 public:
  static CSystemEditUILangDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
