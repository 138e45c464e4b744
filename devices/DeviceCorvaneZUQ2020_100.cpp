/*
 * Sets the identity of the 1024 x 600 landscape model and nothing else.
 */
#include "devices/DeviceCorvaneZUQ2020_100.h"

CDeviceCorvaneZUQ2020_100::CDeviceCorvaneZUQ2020_100() {
  SetIdentity(kType, 1024, 600, FALSE);
}
