/*
 * Handles a moved line by first bringing it back inside the screen and then shifting its end
 * points to the final rectangle.
 */
#include "project/events/EventLineStPointChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventControlStPointChanged.h"
#include "project/events/EventLinePointChanged.h"

CEventLineStPointChanged* CEventLineStPointChanged::GetInstance() {
  static CEventLineStPointChanged instance;
  return &instance;
}

int CEventLineStPointChanged::Execute(CAttributeBase* attribute, const VARIANT& value) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  {
    // Correcting X and Y must not start this handler again before the points are placed.
    CEventSwitchOff self(this);
    CEventControlStPointChanged::GetInstance()->Execute(attribute, value);
  }
  CEventLinePointChanged::PlacePointsOnBounds(control, 1);
  return 1;
}
