#include "project/events/EventControlSizeChanged.h"

#include <algorithm>
#include <climits>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {

// The size that keeps [start, start + size) inside [.., high]. Computed in 64 bits: a size or
// start read from outside may be anything an int holds.
int KeepSizeInside(int start, int size, int high) {
  long long kept = size <= 0 ? 1 : size;
  if (start + kept > static_cast<long long>(high) + 1) kept = static_cast<long long>(high) - start + 1;
  return static_cast<int>(std::clamp<long long>(kept, INT_MIN, INT_MAX));
}
}  // namespace

CEventControlSizeChanged* CEventControlSizeChanged::GetInstance() {
  static CEventControlSizeChanged instance;
  return &instance;
}

int CEventControlSizeChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  KeepInside(attribute->GetOwnerControl());
  return 1;
}

void CEventControlSizeChanged::KeepInside(CControlBase* control) {
  RECT area{};
  if (!EventAttributes::GetPlacementRect(control, area)) return;
  const int width = KeepSizeInside(control->GetX(), control->GetWidth(), area.right);
  const int height = KeepSizeInside(control->GetY(), control->GetHeight(), area.bottom);
  CEventSwitchOff off(this);
  control->SetWidth(width);
  control->SetHeight(height);
}
