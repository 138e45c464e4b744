/*
 * Width and height are given already swapped, with the vertical flag TRUE.
 */
#include "devices/DeviceCorvaneJVQ2020_7IPS_V.h"

CDeviceCorvaneJVQ2020_7IPS_V::CDeviceCorvaneJVQ2020_7IPS_V() {
  SetIdentity(kType, 600, 1024, TRUE);
}
