/*
 * The upright base leaves pixel order alone, so it is set here.
 */
#include "devices/DeviceCorvaneJVQ2020_043IPS_V.h"

CDeviceCorvaneJVQ2020_043IPS_V::CDeviceCorvaneJVQ2020_043IPS_V() {
  SetIdentity(kType, 480, 800, TRUE);
  SetPixelOrder(0);
}
