// "Animate" of the animation control: the GIF library dialog chooses the entry, whose GUID
// goes into the control, or into every control of a multiple selection.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CGifValueDspF : public CAttrDspFillCreatorBase {
 public:
  static CGifValueDspF* GetInstance();

  // 1 when the dialog was confirmed, even without a chosen entry; 0 when cancelled.
  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
