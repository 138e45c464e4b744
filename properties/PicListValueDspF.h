// "Set" of the picture list: opens the picture list dialog on the control's set and stores
// the new set and its number of states ("Count") on OK, in every control of a multiple
// selection.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CPicListValueDspF : public CAttrDspFillCreatorBase {
 public:
  static CPicListValueDspF* GetInstance();

  // 1 when the dialog was confirmed, else 0.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
