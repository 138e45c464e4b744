#include "project/events/EventHistoryCurveDspChanged.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"

namespace {
CEventHistoryCurveDspChanged g_instance;
}  // namespace

CEventHistoryCurveDspChanged* CEventHistoryCurveDspChanged::GetInstance() { return &g_instance; }

int CEventHistoryCurveDspChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute || !attribute->GetOwnerControl()) return 0;
  attribute->GetOwnerControl()->UpdateTimeScale();
  return 1;
}
