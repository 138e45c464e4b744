// "Display Control" of every control's Custom group: opens the display condition dialog below
// the row on the attribute's record and writes the record on OK, into every control of a
// multiple selection.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CCtrlDisplayVisibleDspF : public CAttrDspFillCreatorBase {
 public:
  static CCtrlDisplayVisibleDspF* GetInstance();

  // 1 when the dialog was confirmed, else 0.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
