// A line's rectangle follows its end points.
#pragma once

#include "project/EventBase.h"

class CControlBase;

class CEventLinePointChanged : public CEventBase {
 public:
  static CEventLinePointChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;

  // Puts the end points back on the control's rectangle, each keeping the side it had; the far
  // edge is `inset` pixels inside the rectangle (1 after a move, 0 after a resize).
  static void PlacePointsOnBounds(CControlBase* control, int inset);
};
