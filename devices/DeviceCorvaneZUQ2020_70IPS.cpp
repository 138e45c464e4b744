/*
 * Replaces the base's 800 x 480 after its default parameters are loaded.
 */
#include "devices/DeviceCorvaneZUQ2020_70IPS.h"

CDeviceCorvaneZUQ2020_70IPS::CDeviceCorvaneZUQ2020_70IPS() {
  SetIdentity(kType, 1024, 600, FALSE);
}
