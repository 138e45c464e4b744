#include "project/events/EventControlSizeChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {

int KeepSizeInside(int start, int size, int high) {
  if (size <= 0) size = 1;
  if (start + size > high + 1) size = high - start + 1;
  return size;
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
