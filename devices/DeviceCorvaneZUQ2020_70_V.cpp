/*
 * Swaps the parent's 800 x 480 and sets the vertical flag.
 */
#include "devices/DeviceCorvaneZUQ2020_70_V.h"

CDeviceCorvaneZUQ2020_70_V::CDeviceCorvaneZUQ2020_70_V() {
  SetIdentity(kType, 480, 800, TRUE);
}
