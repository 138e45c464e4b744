/*
 * Handles a resized line by first limiting its size to the screen and then placing its end points
 * on the resulting rectangle.
 */
#include "project/events/EventLineRectChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventControlSizeChanged.h"
#include "project/events/EventLinePointChanged.h"

CEventLineRectChanged* CEventLineRectChanged::GetInstance() {
  static CEventLineRectChanged instance;
  return &instance;
}

// Unlike a move, a resize puts the far end point on the rectangle's outer edge.
int CEventLineRectChanged::Execute(CAttributeBase* attribute, const VARIANT& value) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  {
    // The size handler may write width and height, which must not start this handler again.
    CEventSwitchOff self(this);
    CEventControlSizeChanged::GetInstance()->Execute(attribute, value);
  }
  // Comes after the limiting, so the points use the corrected size.
  CEventLinePointChanged::PlacePointsOnBounds(control, 0);
  return 1;
}
