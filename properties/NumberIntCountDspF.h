// "Integer Count" of the number controls: 0 up to the digits the control holds ("Max
// Count"); for several selected controls up to the fewest any of them holds.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CControlBase;

class CNumberIntCountDspF : public CAttrDspFillCreatorBase {
 public:
  static CNumberIntCountDspF* GetInstance();

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;

  // The largest count offered: `limitOf` of the attribute's control, or the smallest over
  // the controls of a merged attribute; -1 when a control shows no number.
  static int LargestCount(CAttributeBase* attribute, int (*limitOf)(CControlBase*));
  // Entries "0" to `largest`, the value held at most `largest`; nothing for a negative one.
  static int FillUpTo(CAttributeBase* attribute, CWnd* window, int largest);
};
