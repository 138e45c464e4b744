#include "project/events/EventLinePointChanged.h"

#include <algorithm>
#include <cstdlib>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventLineRectChanged.h"
#include "project/events/EventLineStPointChanged.h"

CEventLinePointChanged* CEventLinePointChanged::GetInstance() {
  static CEventLinePointChanged instance;
  return &instance;
}

// The rectangle holds the whole stroke: both end points and the pen's width.
int CEventLinePointChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  using namespace EventNames;
  const int startX = EventAttributes::GetInt(control, kStartX), endX = EventAttributes::GetInt(control, kEndX);
  const int startY = EventAttributes::GetInt(control, kStartY), endY = EventAttributes::GetInt(control, kEndY);
  const int lineWidth = control->GetLineWidth();
  CEventSwitchOff move(CEventLineStPointChanged::GetInstance()), resize(CEventLineRectChanged::GetInstance());
  control->SetX(std::min(startX, endX));
  control->SetY(std::min(startY, endY));
  control->SetWidth(lineWidth + std::abs(endX - startX) + 1);
  control->SetHeight(lineWidth + std::abs(endY - startY) + 1);
  return 1;
}

void CEventLinePointChanged::PlacePointsOnBounds(CControlBase* control, int inset) {
  using namespace EventNames;
  const int x = control->GetX(), y = control->GetY();
  const int right = x + control->GetWidth() - inset, bottom = y + control->GetHeight() - inset;
  const bool rightward = EventAttributes::GetInt(control, kStartX) < EventAttributes::GetInt(control, kEndX);
  const bool downward = EventAttributes::GetInt(control, kStartY) < EventAttributes::GetInt(control, kEndY);
  CEventSwitchOff points(GetInstance());
  EventAttributes::SetInt(control, kStartX, rightward ? x : right);
  EventAttributes::SetInt(control, kEndX, rightward ? right : x);
  EventAttributes::SetInt(control, kStartY, downward ? y : bottom);
  EventAttributes::SetInt(control, kEndY, downward ? bottom : y);
}
