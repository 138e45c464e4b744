/*
 * Overrides the landscape parent's identity with swapped sides and vertical TRUE.
 */
#include "devices/DeviceCorvaneZUQ2020_100_V.h"

CDeviceCorvaneZUQ2020_100_V::CDeviceCorvaneZUQ2020_100_V() {
  SetIdentity(kType, 600, 1024, TRUE);
}
