// "Cursor Display" of the history curves.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryCurveCursorDisplayDspF : public CAttrDspFillCreatorBase {
 public:
  static CHistoryCurveCursorDisplayDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
