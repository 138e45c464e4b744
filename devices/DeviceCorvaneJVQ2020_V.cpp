/*
 * Turns the base model's 800 x 480 upright; default parameters stay.
 */
#include "devices/DeviceCorvaneJVQ2020_V.h"

CDeviceCorvaneJVQ2020_V::CDeviceCorvaneJVQ2020_V() {
  SetIdentity(kType, 480, 800, TRUE);
}
