// Model 3000, 1280 x 700 landscape.
#pragma once

#include "devices/DeviceCorvaneJVQ2020.h"

// Overrides no virtual method, so compiling and downloading work as in CDeviceCorvaneJVQ2020.
class CDeviceCorvaneCloudHMIWeb : public CDeviceCorvaneJVQ2020 {
 public:
  static constexpr int kType = 3000;

  CDeviceCorvaneCloudHMIWeb();
};
