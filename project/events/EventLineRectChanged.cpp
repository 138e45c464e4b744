#include "project/events/EventLineRectChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventControlSizeChanged.h"
#include "project/events/EventLinePointChanged.h"

namespace {
CEventLineRectChanged g_instance;
}  // namespace

CEventLineRectChanged* CEventLineRectChanged::GetInstance() { return &g_instance; }

// Unlike a move, a resize puts the far end point on the rectangle's outer edge.
int CEventLineRectChanged::Execute(CAttributeBase* attribute, const VARIANT& value) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  {
    CEventSwitchOff self(this);
    CEventControlSizeChanged::GetInstance()->Execute(attribute, value);
  }
  using namespace EventNames;
  const int x = control->GetX(), y = control->GetY();
  const int right = x + control->GetWidth(), bottom = y + control->GetHeight();
  const bool rightward = EventAttributes::GetInt(control, kStartX) < EventAttributes::GetInt(control, kEndX);
  const bool downward = EventAttributes::GetInt(control, kStartY) < EventAttributes::GetInt(control, kEndY);
  CEventSwitchOff points(CEventLinePointChanged::GetInstance());
  EventAttributes::SetInt(control, kStartX, rightward ? x : right);
  EventAttributes::SetInt(control, kEndX, rightward ? right : x);
  EventAttributes::SetInt(control, kStartY, downward ? y : bottom);
  EventAttributes::SetInt(control, kEndY, downward ? bottom : y);
  return 1;
}
