/*
 * Third SetIdentity call in the constructor chain; the last one stands.
 */
#include "devices/DeviceCorvaneJVQ2020_10_V.h"

CDeviceCorvaneJVQ2020_10_V::CDeviceCorvaneJVQ2020_10_V() {
  SetIdentity(kType, 600, 1024, TRUE);
}
