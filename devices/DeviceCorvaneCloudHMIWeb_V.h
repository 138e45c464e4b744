// Model 3001, 700 x 1280 upright.
#pragma once

#include "devices/DeviceCorvaneCloudHMIWeb.h"

// Changes only the identity; all other behaviour comes from the base cloud model.
class CDeviceCorvaneCloudHMIWeb_V : public CDeviceCorvaneCloudHMIWeb {
 public:
  static constexpr int kType = 3001;

  CDeviceCorvaneCloudHMIWeb_V();
};
