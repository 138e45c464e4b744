// "Font Size" of the Appearance group: an index into a fixed list of 75 point sizes, 7 to 11
// and then every even size from 12 to 150. Files of before version 2.21 stored an index into
// an older list of 17 sizes; the Appearance group converts those when it loads them.
#pragma once

#include "properties/AttrDspFillCreatorBase.h"

class CFontSizeDspF : public CAttrDspFillCreatorBase {
 public:
  static constexpr int kSizeCount = 75;
  static constexpr int kLegacySizeCount = 17;

  static CFontSizeDspF* GetInstance();

  // With `unscale` the size is taken out of the UI scale.
  static double IndexToPointSize(int index, int unscale);
  static int PointSizeToIndex(int size);
  static int PointSizeToIndexF(double size);
  static double LegacyIndexToPointSize(int index, int unscale);

  int Fill(CAttributeBase* attribute, CWnd* window, int refill) override;
};
