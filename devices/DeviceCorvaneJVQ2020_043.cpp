/*
 * The base constructor has already loaded default parameters; this replaces its 800 x 480.
 */
#include "devices/DeviceCorvaneJVQ2020_043.h"

CDeviceCorvaneJVQ2020_043::CDeviceCorvaneJVQ2020_043() {
  SetIdentity(kType, 480, 272, FALSE);
  SetPixelOrder(0);
}
