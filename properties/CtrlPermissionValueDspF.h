// "Dsp Permissions" of every control's Custom group: opens the permission dialog below the
// row on the attribute's low byte and writes it on OK, into every control of a multiple
// selection.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CCtrlPermissionValueDspF : public CAttrDspFillCreatorBase {
 public:
  static CCtrlPermissionValueDspF* GetInstance();

  // 1 when the dialog was confirmed, else 0.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
