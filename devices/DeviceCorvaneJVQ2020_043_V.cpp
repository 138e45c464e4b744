/*
 * Swaps the landscape parent's sides; pixel order 0 repeats the parent's.
 */
#include "devices/DeviceCorvaneJVQ2020_043_V.h"

CDeviceCorvaneJVQ2020_043_V::CDeviceCorvaneJVQ2020_043_V() {
  SetIdentity(kType, 272, 480, TRUE);
  SetPixelOrder(0);
}
