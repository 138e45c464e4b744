/*
 * Replaces the base's 800 x 480 identity; pixel order is left alone.
 */
#include "devices/DeviceCorvaneLargeDspHMI.h"

CDeviceCorvaneLargeDspHMI::CDeviceCorvaneLargeDspHMI() {
  SetIdentity(kType, 1920, 1080, FALSE);
}
