/*
 * Gives the cloud model its upright identity after the base constructor.
 */
#include "devices/DeviceCorvaneCloudHMIWeb_V.h"

CDeviceCorvaneCloudHMIWeb_V::CDeviceCorvaneCloudHMIWeb_V() {
  SetIdentity(kType, 700, 1280, TRUE);
}
