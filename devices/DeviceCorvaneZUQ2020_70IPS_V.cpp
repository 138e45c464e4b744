/*
 * Replaces the landscape parent's identity; the parameters set earlier remain.
 */
#include "devices/DeviceCorvaneZUQ2020_70IPS_V.h"

CDeviceCorvaneZUQ2020_70IPS_V::CDeviceCorvaneZUQ2020_70IPS_V() {
  SetIdentity(kType, 600, 1024, TRUE);
}
