// The Layout group: the control's position and size in panel pixels.
#pragma once

#include "project/AttrList.h"

class CLayoutAttributes : public CAttrList {
 public:
  enum Slot : int { kX, kY, kWidth, kHeight, kSlotCount };
  static constexpr UINT kCaptionId = 7110;

  CLayoutAttributes(CControlBase* owner, int make);

  void Bind() override;

 private:
};
