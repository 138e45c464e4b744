#include "project/events/EventControlStPointChanged.h"

#include <algorithm>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {

// The start that keeps [start, start + size) inside [low, high], preferring the low edge.
int KeepStartInside(int start, int size, int low, int high) {
  start = std::max(start, low);
  if (start + size > high + 1) start = high - size + 1;
  return start;
}
}  // namespace

CEventControlStPointChanged* CEventControlStPointChanged::GetInstance() {
  static CEventControlStPointChanged instance;
  return &instance;
}

int CEventControlStPointChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  KeepInside(attribute->GetOwnerControl());
  return 1;
}

void CEventControlStPointChanged::KeepInside(CControlBase* control) {
  RECT area{};
  if (!EventAttributes::GetPlacementRect(control, area)) return;
  const int x = KeepStartInside(control->GetX(), control->GetWidth(), area.left, area.right);
  const int y = KeepStartInside(control->GetY(), control->GetHeight(), area.top, area.bottom);
  CEventSwitchOff off(this);
  control->SetX(x);
  control->SetY(y);
}
