/*
 * Has the owning control recompute its time scale after a change; an attribute without an owner is
 * ignored.
 */
#include "project/events/EventHistoryCurveDspChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"

CEventHistoryCurveDspChanged* CEventHistoryCurveDspChanged::GetInstance() {
  static CEventHistoryCurveDspChanged instance;
  return &instance;
}

int CEventHistoryCurveDspChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute || !attribute->GetOwnerControl()) return 0;
  attribute->GetOwnerControl()->UpdateTimeScale();
  return 1;
}
