/*
 * Reads the file named by a light's ON picture attribute into the ON picture data, limited by the
 * screen size when that is known.
 */
#include "project/events/EventLightPic1Changed.h"

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"

CEventLightPic1Changed* CEventLightPic1Changed::GetInstance() {
  static CEventLightPic1Changed instance;
  return &instance;
}

// Lights are small: their pictures are limited to half the screen.
int CEventLightPic1Changed::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  SIZE limit{};
  const int limited = EventAttributes::GetScreenSize(control, limit);
  // Stores the ON picture whatever the light displays now, as the display status is not consulted.
  EventAttributes::StorePictureFile(attribute, EventAttributes::Find(control, EventNames::kOnPictureData), true,
                                    limited ? &limit : nullptr);
  return 1;
}
