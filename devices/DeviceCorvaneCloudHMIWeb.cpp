/*
 * Sets this model's type and size after the base constructor has run.
 */
#include "devices/DeviceCorvaneCloudHMIWeb.h"

CDeviceCorvaneCloudHMIWeb::CDeviceCorvaneCloudHMIWeb() {
  SetIdentity(kType, 1280, 700, FALSE);
}
