/*
 * Runs after the base constructor, so 1024 x 600 replaces 800 x 480.
 */
#include "devices/DeviceCorvaneJVQ2020_10.h"

CDeviceCorvaneJVQ2020_10::CDeviceCorvaneJVQ2020_10() {
  SetIdentity(kType, 1024, 600, FALSE);
}
