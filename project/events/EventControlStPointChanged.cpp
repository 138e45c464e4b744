#include "project/events/EventControlStPointChanged.h"

#include <algorithm>
#include <climits>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {

// The start that keeps [start, start + size) inside [low, high], preferring the low edge.
// Computed in 64 bits: a size or start read from outside may be anything an int holds.
int KeepStartInside(int start, int size, int low, int high) {
  long long kept = std::max(start, low);
  if (kept + size > static_cast<long long>(high) + 1) kept = static_cast<long long>(high) - size + 1;
  return static_cast<int>(std::clamp<long long>(kept, INT_MIN, INT_MAX));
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
