#include "project/events/EventPanelChanged.h"

#include "controls/ControlPanel.h"
#include "project/AttributeBase.h"
#include "project/events/EventControlSizeChanged.h"

CEventPanelChanged* CEventPanelChanged::GetInstance() {
  static CEventPanelChanged instance;
  return &instance;
}

// The handler takes the size attributes' place, so it keeps what the size handler does.
int CEventPanelChanged::Execute(CAttributeBase* attribute, const VARIANT& value) {
  if (!IsEnabled() || !attribute) return 0;
  CEventControlSizeChanged::GetInstance()->Execute(attribute, value);
  CControlBase* control = attribute->GetOwnerControl();
  if (control && control->GetType() == CControlPanel::kType) static_cast<CControlPanel*>(control)->GetDialRadius(1);
  return 1;
}
