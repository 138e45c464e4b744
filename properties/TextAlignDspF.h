// "Text Align" of the Appearance group: nine positions, top row first, left to right.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CTextAlignDspF : public CAttrDspFillCreatorBase {
 public:
  static CTextAlignDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};

// The drawing surface's alignment flags (left 1, right 2, top 4, bottom 8, 0 centred) of a
// position of the list; centred for any other index.
int TextAlignToDrawFlags(int index);
