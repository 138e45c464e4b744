// "Display" of the picture list: the numbers of its entries.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CPicListDispStatusDspF : public CAttrDspFillCreatorBase {
 public:
  static CPicListDispStatusDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
  // The number of entries offered: the item count of the picture list, the smallest over
  // the controls of a merged attribute, at least 1; 0 when a control is no picture list.
  static int EntryCount(CAttributeBase* attribute);
};
