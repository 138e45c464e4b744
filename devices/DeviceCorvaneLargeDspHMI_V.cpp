/*
 * Replaces the landscape parent's identity, set just before, with upright sides.
 */
#include "devices/DeviceCorvaneLargeDspHMI_V.h"

CDeviceCorvaneLargeDspHMI_V::CDeviceCorvaneLargeDspHMI_V() {
  SetIdentity(kType, 1080, 1920, TRUE);
}
