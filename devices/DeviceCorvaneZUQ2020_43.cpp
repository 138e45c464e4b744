/*
 * Sets pixel order 0 as well as identity, like model 2040.
 */
#include "devices/DeviceCorvaneZUQ2020_43.h"

CDeviceCorvaneZUQ2020_43::CDeviceCorvaneZUQ2020_43() {
  SetIdentity(kType, 480, 272, FALSE);
  SetPixelOrder(0);
}
