/*
 * Keeps a line's end points and its rectangle in step, in both directions. Execute derives the
 * rectangle from the points, while PlacePointsOnBounds derives the points from the rectangle after
 * a move or resize. Each direction switches off the handlers of the other while it writes, so the
 * two do not chase each other.
 */
#include "project/events/EventLinePointChanged.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventLineRectChanged.h"
#include "project/events/EventLineStPointChanged.h"

namespace {

// Points and sizes from outside may be anything an int holds: their sums are taken in 64 bits
// and held to what an int can carry.
int SaturatedInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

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
  // Both handlers rewrite the end points from the rectangle, which is only half updated between
  // these four writes.
  CEventSwitchOff move(CEventLineStPointChanged::GetInstance()), resize(CEventLineRectChanged::GetInstance());
  control->SetX(std::min(startX, endX));
  control->SetY(std::min(startY, endY));
  // From 10 to 30 with line width 2, X is 10 and the width is 2 + 20 + 1 = 23.
  control->SetWidth(SaturatedInt(lineWidth + std::llabs(static_cast<long long>(endX) - startX) + 1));
  control->SetHeight(SaturatedInt(lineWidth + std::llabs(static_cast<long long>(endY) - startY) + 1));
  return 1;
}

void CEventLinePointChanged::PlacePointsOnBounds(CControlBase* control, int inset) {
  using namespace EventNames;
  const int x = control->GetX(), y = control->GetY();
  // With X 10 and width 23, the far edge is 32 for inset 1 and 33 for inset 0.
  const int right = SaturatedInt(static_cast<long long>(x) + control->GetWidth() - inset);
  const int bottom = SaturatedInt(static_cast<long long>(y) + control->GetHeight() - inset);
  // Directions are read before the points are overwritten. Equal coordinates count as not
  // rightward, so the start takes the far edge.
  const bool rightward = EventAttributes::GetInt(control, kStartX) < EventAttributes::GetInt(control, kEndX);
  const bool downward = EventAttributes::GetInt(control, kStartY) < EventAttributes::GetInt(control, kEndY);
  CEventSwitchOff points(GetInstance());
  EventAttributes::SetInt(control, kStartX, rightward ? x : right);
  EventAttributes::SetInt(control, kEndX, rightward ? right : x);
  EventAttributes::SetInt(control, kStartY, downward ? y : bottom);
  EventAttributes::SetInt(control, kEndY, downward ? bottom : y);
}
