/*
 * Size matches the base model's, so type and pixel order differ.
 */
#include "devices/DeviceCorvaneJVQ2020_043IPS.h"

CDeviceCorvaneJVQ2020_043IPS::CDeviceCorvaneJVQ2020_043IPS() {
  SetIdentity(kType, 800, 480, FALSE);
  SetPixelOrder(0);
}
