// "Detail Data" of the history list: the columns dialog on the control's block; the new
// block is stored on OK when it names at least one column. Only a single control is edited.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CHistoryListParamsDspF : public CAttrDspFillCreatorBase {
 public:
  static CHistoryListParamsDspF* GetInstance();

  // 1 when the dialog was confirmed, else 0 (also for a multiple selection).
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
