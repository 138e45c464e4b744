/*
 * Neither upright nor landscape parent sets pixel order, hence the call here.
 */
#include "devices/DeviceCorvaneZUQ2020_43IPS_V.h"

CDeviceCorvaneZUQ2020_43IPS_V::CDeviceCorvaneZUQ2020_43IPS_V() {
  SetIdentity(kType, 480, 800, TRUE);
  SetPixelOrder(0);
}
