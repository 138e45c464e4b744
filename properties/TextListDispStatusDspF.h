// "Display Status" of the text lists and the drop-down list: the numbers of their entries.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CTextListDispStatusDspF : public CAttrDspFillCreatorBase {
 public:
  static CTextListDispStatusDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
  // The number of entries offered: each list's own entry count, the smallest over the
  // controls of a merged attribute, at least 1; 0 when a control is no list.
  static int EntryCount(CAttributeBase* attribute);
};
