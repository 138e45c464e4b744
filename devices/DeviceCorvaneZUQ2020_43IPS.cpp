/*
 * Parent model 2110 sets no pixel order, so it is set here.
 */
#include "devices/DeviceCorvaneZUQ2020_43IPS.h"

CDeviceCorvaneZUQ2020_43IPS::CDeviceCorvaneZUQ2020_43IPS() {
  SetIdentity(kType, 800, 480, FALSE);
  SetPixelOrder(0);
}
