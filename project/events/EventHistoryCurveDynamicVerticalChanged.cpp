#include "project/events/EventHistoryCurveDynamicVerticalChanged.h"

#include "project/AttributeBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kDynamic = 1;
}  // namespace

CEventHistoryCurveDynamicVerticalChanged* CEventHistoryCurveDynamicVerticalChanged::GetInstance() {
  static CEventHistoryCurveDynamicVerticalChanged instance;
  return &instance;
}

// A dynamic scale follows the values, so the fixed one has nothing to say.
int CEventHistoryCurveDynamicVerticalChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  const int fixed = attribute->ToInt() != kDynamic;
  using namespace EventNames;
  for (const tagEventName* name : {&kVerticalScaleMax, &kVerticalScaleMin, &kVerticalMainScale, &kVerticalSubScale})
    EventAttributes::Show(attribute->GetOwnerControl(), *name, fixed);
  return 1;
}
