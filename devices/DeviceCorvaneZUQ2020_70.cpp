/*
 * Identity equals the base's except for the type number, 2110.
 */
#include "devices/DeviceCorvaneZUQ2020_70.h"

CDeviceCorvaneZUQ2020_70::CDeviceCorvaneZUQ2020_70() {
  SetIdentity(kType, 800, 480, FALSE);
}
