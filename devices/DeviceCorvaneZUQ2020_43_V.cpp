/*
 * Swaps the parent's 480 x 272; its pixel order 0 is repeated.
 */
#include "devices/DeviceCorvaneZUQ2020_43_V.h"

CDeviceCorvaneZUQ2020_43_V::CDeviceCorvaneZUQ2020_43_V() {
  SetIdentity(kType, 272, 480, TRUE);
  SetPixelOrder(0);
}
