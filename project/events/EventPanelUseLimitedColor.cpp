/*
 * Switches a control between its limit colour settings and the background settings they replace,
 * by changing what is shown. It serves controls of type 32 and number controls; others, and a
 * missing control, normally end with 0.
 */
#include "project/events/EventPanelUseLimitedColor.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr int kPanelType = 32;
}  // namespace

CEventPanelUseLimitedColor* CEventPanelUseLimitedColor::GetInstance() {
  static CEventPanelUseLimitedColor instance;
  return &instance;
}

// Limit colours paint the background, so they replace transparency (and a number's picture).
int CEventPanelUseLimitedColor::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  const int type = control ? control->GetType() : 0;
  if (type != kPanelType && !EventAttributes::IsNumberControl(type)) return 0;
  using namespace EventNames;
  const int used = attribute->ToInt() != 0;
  for (const tagEventName* name : {&kUpperLimit, &kUpLimitColor, &kDownLimit, &kDnLimitColor, &kDisplay})
    EventAttributes::Show(control, *name, used);
  // Only the visibility changes here; the transparency value itself is not written.
  EventAttributes::Show(control, kTransparent, !used);
  // The background picture setting is touched for number controls alone, so a panel's is left as
  // it is.
  if (type != kPanelType) EventAttributes::Show(control, kBackImage, !used);
  return 1;
}
