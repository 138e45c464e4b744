/*
 * Same size as model 2030; only the type number separates them.
 */
#include "devices/DeviceCorvaneJVQ2020_7IPS.h"

CDeviceCorvaneJVQ2020_7IPS::CDeviceCorvaneJVQ2020_7IPS() {
  SetIdentity(kType, 1024, 600, FALSE);
}
