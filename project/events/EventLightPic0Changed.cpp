/*
 * Reads the file named by a light's OFF picture attribute into the OFF picture data, limited by
 * the screen size when that is known.
 */
#include "project/events/EventLightPic0Changed.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

CEventLightPic0Changed* CEventLightPic0Changed::GetInstance() {
  static CEventLightPic0Changed instance;
  return &instance;
}

// Lights are small: their pictures are limited to half the screen.
int CEventLightPic0Changed::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  SIZE limit{};
  const int limited = EventAttributes::GetScreenSize(control, limit);
  // Halving is fixed to true here, whereas CEventImageChanged chooses it by control type.
  EventAttributes::StorePictureFile(attribute, EventAttributes::Find(control, EventNames::kOffPictureData), true,
                                    limited ? &limit : nullptr);
  return 1;
}
